/*
 * Checks which picture file the skin resource loader picks and how long it keeps the result. The
 * fixture pictures have one plain colour per variant, so the colour of a single pixel reveals the
 * folder that was used. One table of rows fixes the search order across skin, language and scale,
 * and is run against both loader classes. The caching tests add or remove a resource bundle while
 * a loader is alive and see whether its answer changes. The scale override must be set before a
 * loader is created, because the loader reads it at construction.
 */
#include "platform/suite/DpiScale.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/widgets/KSkinResourceLoader.h"

#include <QImage>
#include <QResource>
#include <QTest>

namespace {

// The fixture pictures are plain colour squares; a null colour stands for an empty pixmap.
QColor colourOf(const QPixmap &pixmap)
{
    // An invalid QColor stands for a missing picture, which is why rows that expect nothing hold
    // QColor().
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

const QString kLateBundle = QStringLiteral(PHOTO_SKINPICTURES_LATE_RCC);
constexpr double kApplicationScaleLimit = 1.99;

// Adds pictures to the resource tree for the span of one test.
class LateBundle
{
public:
    LateBundle() { m_registered = QResource::registerResource(kLateBundle); }
    ~LateBundle() { remove(); }
    bool isRegistered() const { return m_registered; }
    // May be called early by a test and again by the destructor; the flag makes the second call do
    // nothing, so the bundle is unregistered once.
    void remove()
    {
        if (m_registered)
            QResource::unregisterResource(kLateBundle);
        m_registered = false;
    }

private:
    bool m_registered = false;
};

} // namespace

class TestSkinPictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void lookup_data();
    void lookup();
    void scaleIndexIsFixedAtConstruction();
    void skinMissIsRememberedUntilSkinChange();
    void skinPicturesAreCachedUntilSkinChange();
    void builtinPicturesStayCachedAcrossSkinChanges();
    void builtinMissIsNotRemembered();
    void themedLoaderFindsTheSamePictures_data();
    void themedLoaderFindsTheSamePictures();
};

void TestSkinPictureLoader::cleanup()
{
    // The override is global and outlives the loaders, so it is put back after every test.
    setDpiScaleFactorOverride(0);
}

void TestSkinPictureLoader::lookup_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("screenFactor");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("expected");

    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue), yellow(Qt::yellow),
        magenta(Qt::magenta), cyan(Qt::cyan);
    QTest::newRow("no skin: built in") << ""
                                       << "" << 1.0 << "pl-shared" << red;
    QTest::newRow("skin picture hides the built-in one") << "pictest"
                                                         << "" << 1.0 << "pl-shared" << yellow;
    QTest::newRow("another skin, its own picture") << "pictest2"
                                                   << "" << 1.0 << "pl-shared" << magenta;
    // The skin outranks the scale: at 200 % the loader still takes the skin's 1x picture, although
    // the built-in tree has a sharper one.
    QTest::newRow("skin 1x beats built-in 2x") << "pictest"
                                               << "" << 2.0 << "pl-shared" << yellow;
    QTest::newRow("skin lacks it: built in") << "pictest"
                                             << "" << 1.0 << "pl-builtinonly" << red;
    QTest::newRow("200 %: 2x first") << "pictest"
                                     << "" << 2.0 << "pl-builtinonly" << green;
    QTest::newRow("150 %: only 1x") << "pictest"
                                    << "" << 1.5 << "pl-builtinonly" << red;
    QTest::newRow("language folder") << ""
                                     << "de" << 1.0 << "pl-localized" << blue;
    // The language folder outranks the scale in the same way. With "fr", which has no folder for
    // this picture, the next row falls through to the plain 2x file.
    QTest::newRow("language 1x beats plain 2x") << ""
                                                << "de" << 2.0 << "pl-localized" << blue;
    QTest::newRow("other language: plain 2x") << ""
                                              << "fr" << 2.0 << "pl-localized" << green;
    QTest::newRow("skin language folder") << "pictest"
                                          << "de" << 1.0 << "pl-skinonly" << cyan;
    QTest::newRow("skin plain folder") << "pictest"
                                       << "fr" << 1.0 << "pl-skinonly" << yellow;
    QTest::newRow("skin tree unused without skin") << ""
                                                   << "" << 1.0 << "pl-skinonly" << QColor();
    QTest::newRow("nowhere") << "pictest"
                             << "de" << 2.0 << "pl-nowhere" << QColor();
    // The name already ends in .png, so adding the suffix again leads to a file that does not
    // exist.
    QTest::newRow("suffix is added by the loader") << ""
                                                   << "" << 1.0 << "pl-shared.png" << QColor();
}

void TestSkinPictureLoader::lookup()
{
    QFETCH(QString, skin);
    QFETCH(QString, language);
    QFETCH(double, screenFactor);
    QFETCH(QString, name);
    QFETCH(QColor, expected);

    // Has to precede the loader's construction, or the row's factor would have no effect on it.
    setDpiScaleFactorOverride(screenFactor);
    skin::KSkinResourceLoader loader(language, kApplicationScaleLimit);
    if (!skin.isEmpty())
        QVERIFY(loader.setSkinName(skin));
    const QPixmap first = loader.pixmap(name);
    QCOMPARE(colourOf(first), expected);
    // The second call is served from the caches (or misses again) with the same answer; a found
    // picture comes back as a shared copy of the cached one, not read again.
    const QPixmap second = loader.pixmap(name);
    QCOMPARE(colourOf(second), expected);
    // Equal cache keys mean that both pixmaps share the same data; a second read of the file would
    // yield a new key.
    if (!first.isNull())
        QCOMPARE(second.cacheKey(), first.cacheKey());
}

void TestSkinPictureLoader::scaleIndexIsFixedAtConstruction()
{
    setDpiScaleFactorOverride(2.0);
    skin::KSkinResourceLoader loader(QString(), kApplicationScaleLimit);
    setDpiScaleFactorOverride(1.0);
    // Index 1 stands for 2x. Green is the 2x variant of this picture, so the later override of 1.0
    // did not reach the existing loader.
    QCOMPARE(loader.highestScaleIndex(), 1);
    QCOMPARE(colourOf(loader.pixmap(QStringLiteral("pl-builtinonly"))), QColor(Qt::green));
}

void TestSkinPictureLoader::skinMissIsRememberedUntilSkinChange()
{
    setDpiScaleFactorOverride(1.0);
    skin::KSkinResourceLoader loader(QString(), kApplicationScaleLimit);
    loader.setSkinName(QStringLiteral("pictest"));
    const QString name = QStringLiteral("pl-builtinonly");
    // This lookup misses in the skin and ends at the built-in red picture, which makes the loader
    // remember the miss.
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::red));

    LateBundle bundle;
    QVERIFY(bundle.isRegistered());
    // Proves that the skin's own picture is now available, so the red result that follows can come
    // only from the remembered miss and not from a failed registration.
    QVERIFY(QFile::exists(QStringLiteral(":/pictest/1x/pl-builtinonly.png")));
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::red));

    // Setting the same name again counts as a skin change and clears what was remembered, so the
    // magenta picture is found at last.
    loader.setSkinName(QStringLiteral("pictest"));
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::magenta));
}

void TestSkinPictureLoader::skinPicturesAreCachedUntilSkinChange()
{
    setDpiScaleFactorOverride(1.0);
    skin::KSkinResourceLoader loader(QString(), kApplicationScaleLimit);
    loader.setSkinName(QStringLiteral("pictest"));
    const QString name = QStringLiteral("pl-builtinonly");

    LateBundle bundle;
    QVERIFY(bundle.isRegistered());
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::magenta));
    // The file disappears while the loader keeps its copy. Magenta must still come back until the
    // skin is set again, after which the lookup falls through to the built-in red.
    bundle.remove();
    QVERIFY(!QFile::exists(QStringLiteral(":/pictest/1x/pl-builtinonly.png")));
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::magenta));

    QVERIFY(loader.setSkinName(QStringLiteral("pictest")));
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::red));
}

void TestSkinPictureLoader::builtinPicturesStayCachedAcrossSkinChanges()
{
    setDpiScaleFactorOverride(1.0);
    skin::KSkinResourceLoader loader(QString(), kApplicationScaleLimit);
    const QString name = QStringLiteral("pl-late");
    {
        // The bundle lives only within this block. After the closing brace the picture can come
        // from nowhere but the loader's cache.
        LateBundle bundle;
        QVERIFY(bundle.isRegistered());
        QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::blue));
    }
    QVERIFY(!QFile::exists(QStringLiteral(":/1x/pl-late.png")));
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::blue));
    // In contrast to skin pictures, built-in ones must survive both a switch to another skin and a
    // return to none.
    loader.setSkinName(QStringLiteral("pictest2"));
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::blue));
    loader.setSkinName(QString());
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::blue));
}

void TestSkinPictureLoader::builtinMissIsNotRemembered()
{
    setDpiScaleFactorOverride(1.0);
    skin::KSkinResourceLoader loader(QString(), kApplicationScaleLimit);
    const QString name = QStringLiteral("pl-late");
    // Nothing is registered yet, so this misses. The same loader must find the picture as soon as
    // the bundle arrives, without a skin change in between, unlike a miss in a skin.
    QVERIFY(loader.pixmap(name).isNull());
    LateBundle bundle;
    QVERIFY(bundle.isRegistered());
    QCOMPARE(colourOf(loader.pixmap(name)), QColor(Qt::blue));
}

void TestSkinPictureLoader::themedLoaderFindsTheSamePictures_data()
{
    // Sharing the rows keeps both loaders bound to one search order; a row added for one is tested
    // on the other too.
    lookup_data();
}

// The application style's icon loader is a picture loader: the same rows give the same
// pictures.
void TestSkinPictureLoader::themedLoaderFindsTheSamePictures()
{
    QFETCH(QString, skin);
    QFETCH(QString, language);
    QFETCH(double, screenFactor);
    QFETCH(QString, name);
    QFETCH(QColor, expected);

    setDpiScaleFactorOverride(screenFactor);
    PhotoSkinResourceLoader loader(language, kApplicationScaleLimit);
    if (!skin.isEmpty())
        QVERIFY(loader.setSkinName(skin));
    QCOMPARE(colourOf(loader.pixmap(name)), expected);
}

QTEST_MAIN(TestSkinPictureLoader)
#include "tst_skinpictureloader.moc"
