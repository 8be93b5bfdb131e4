/*
 * Checks which SVG file and which recolouring state PhotoSkinResourceLoader picks for an icon
 * name, folder, language, style and size. Expected pictures come from drawing a file plainly or
 * from running the loader's own changeSVGBackColor() on the file that should win; comparing pixels
 * then shows which source was used. Other tests cover what the caches keep: hits, remembered
 * misses and icons asked for at a new size. The last ones check that the startup icons exist in
 * the ordinary and the phantom look, and that the background preload really draws them.
 */
#include "platform/suite/DpiScale.h"
#include "skin/resources/KResourcePreload.h"
#include "skin/resources/PhotoSkinResourceLoader.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <QTest>

namespace {

const QString kPrimary = QStringLiteral("zq-icon-primary");
const QSize kSize(16, 16);

QImage imageOf(const QIcon &icon, QIcon::Mode mode, const QSize &size = kSize)
{
    // Images of different formats compare as unequal, so this and the other helpers bring their
    // results to ARGB32.
    return icon.pixmap(size, mode, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage plainRender(const QString &path, const QSize &size = kSize)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; without the fill, pixels the drawing does not touch
    // would make comparisons random.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

class TestIconLookup : public QObject
{
    Q_OBJECT

private slots:
    void siblingFilesWinOverRecolouring();
    void skinFolderWithoutIconCachesNothing();
    void phantomFolderDerivesFromBuiltinTree_data();
    void phantomFolderDerivesFromBuiltinTree();
    void phantomWithoutIconUnderNoFallbackStyle();
    void languageFolderComesFirst_data();
    void languageFolderComesFirst();
    void phantomLanguagePassDerivesFromBuiltinLanguageTree();
    void phantomIconFromItsOwnFolder();
    void phantomMissKeepsUntilSkinChanges();
    void phantomIconRerendersAtNewSize();
    void builtinIconsAreValidSvg();
    void scaleIndexFollowsScreenFactor_data();
    void scaleIndexFollowsScreenFactor();
    void startupIconsResolveInBothLooks_data();
    void startupIconsResolveInBothLooks();
    void preloadRendersEveryStartupIcon_data();
    void preloadRendersEveryStartupIcon();

private:
    // The expectation goes through the loader's own recolouring, so a comparison proves the choice
    // of file, style and state, not that the colours themselves are right. States 0 to 3 stand for
    // normal, active, selected and disabled; 4 to 7 are the same four for an icon the phantom
    // folder derives from the built-in tree.
    QImage recoloured(const PhotoSkinResourceLoader &loader, const QString &path, int style,
                      int state, const QString &role = kPrimary, const QSize &size = kSize)
    {
        return loader.changeSVGBackColor(path, size, IconStyle(style), IconState(state), role)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }
};

void TestIconLookup::siblingFilesWinOverRecolouring()
{
    // The built-in check box has active and selected siblings but no disabled one.
    PhotoSkinResourceLoader loader(QString(), 1.99);
    PhotoSkinResourceLoader::IconCache cache;
    const QIcon icon = loader.loadThemedIcon(
        QStringLiteral(":/"), &cache, QStringLiteral("thCheckbox"), kSize, IconStyle(10), kPrimary);
    QVERIFY(!icon.isNull());
    QVERIFY(cache.contains(QStringLiteral("thCheckbox")));

    const QString normal = QStringLiteral(":/1x/thCheckbox.svg");
    QCOMPARE(imageOf(icon, QIcon::Normal), recoloured(loader, normal, 10, 0));
    // A state with its own file is drawn as it is, without recolouring.
    QCOMPARE(imageOf(icon, QIcon::Active),
             plainRender(QStringLiteral(":/1x/thCheckbox-active.svg")));
    QCOMPARE(imageOf(icon, QIcon::Selected),
             plainRender(QStringLiteral(":/1x/thCheckbox-selected.svg")));
    // With no file for this state, the normal file is recoloured with state 3.
    QCOMPARE(imageOf(icon, QIcon::Disabled), recoloured(loader, normal, 10, 3));
    // Makes sure states 0 and 3 look different here; otherwise the comparison above could not tell
    // them apart.
    QVERIFY(imageOf(icon, QIcon::Disabled) != imageOf(icon, QIcon::Normal));
}

void TestIconLookup::skinFolderWithoutIconCachesNothing()
{
    PhotoSkinResourceLoader loader(QString(), 1.99);
    PhotoSkinResourceLoader::IconCache cache;
    QVERIFY(loader
                .loadThemedIcon(QStringLiteral(":/testskin/"), &cache, QStringLiteral("test-sun"),
                                kSize, IconStyle(10), kPrimary)
                .isNull());
    // A miss leaves the caller's cache untouched, unlike getPhantomIcon(), which remembers its
    // misses.
    QVERIFY(cache.isEmpty());
}

void TestIconLookup::phantomFolderDerivesFromBuiltinTree_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("role style") << 10;
    QTest::newRow("group style") << 2;
}

// The phantom folder has no test-sun, so the picture is derived from the built-in file with states
// 4 to 7, yet cached under the plain name asked for.
void TestIconLookup::phantomFolderDerivesFromBuiltinTree()
{
    QFETCH(int, style);
    PhotoSkinResourceLoader loader(QString(), 1.99);
    PhotoSkinResourceLoader::IconCache cache;
    const QIcon icon
        = loader.loadThemedIcon(QStringLiteral(":/phantom/"), &cache, QStringLiteral("test-sun"),
                                kSize, IconStyle(style), kPrimary);
    QVERIFY(!icon.isNull());
    QVERIFY(cache.contains(QStringLiteral("test-sun")));
    const QString builtin = QStringLiteral(":/1x/test-sun.svg");
    QCOMPARE(imageOf(icon, QIcon::Normal), recoloured(loader, builtin, style, 4));
    QCOMPARE(imageOf(icon, QIcon::Active), recoloured(loader, builtin, style, 5));
    QCOMPARE(imageOf(icon, QIcon::Selected), recoloured(loader, builtin, style, 6));
    QCOMPARE(imageOf(icon, QIcon::Disabled), recoloured(loader, builtin, style, 7));
    // If states 0 and 4 gave the same picture, the checks above would also pass with the ordinary
    // states.
    QVERIFY(imageOf(icon, QIcon::Normal) != recoloured(loader, builtin, style, 0));
}

// The same icon is found under styles 10 and 2 in the test above, so the empty results here come
// from the style alone. Both ways in, the folder lookup and getPhantomIcon(), must respect it.
void TestIconLookup::phantomWithoutIconUnderNoFallbackStyle()
{
    PhotoSkinResourceLoader loader(QString(), 1.99);
    PhotoSkinResourceLoader::IconCache cache;
    QVERIFY(loader
                .loadThemedIcon(QStringLiteral(":/phantom/"), &cache, QStringLiteral("test-sun"),
                                kSize, IconStyle(IconStyle::NoBuiltinFallback), kPrimary)
                .isNull());
    QVERIFY(cache.isEmpty());
    QVERIFY(loader
                .getPhantomIcon(QStringLiteral("test-sun"), kSize,
                                IconStyle(IconStyle::NoBuiltinFallback), kPrimary)
                .isNull());
}

void TestIconLookup::languageFolderComesFirst_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("language variant hides the plain icon") << "zh_CN"
                                                           << ":/testskin/zh_CN/1x/test-star.svg";
    // The fixture has no de_DE variant, so the search goes on to the folder without a language.
    QTest::newRow("another language falls back to the plain icon") << "de_DE"
                                                                   << ":/testskin/1x/test-star.svg";
    QTest::newRow("no language: the plain icon") << ""
                                                 << ":/testskin/1x/test-star.svg";
}

void TestIconLookup::languageFolderComesFirst()
{
    QFETCH(QString, language);
    QFETCH(QString, expectedFile);
    PhotoSkinResourceLoader loader(language, 1.99);
    PhotoSkinResourceLoader::IconCache cache;
    const QIcon icon
        = loader.loadLocalizedIcon(QStringLiteral(":/testskin/"), &cache,
                                   QStringLiteral("test-star"), kSize, IconStyle(10), QString());
    // Both sides use the same style and role, so a difference can only come from the file chosen.
    QCOMPARE(imageOf(icon, QIcon::Normal), recoloured(loader, expectedFile, 10, 0, QString()));
}

void TestIconLookup::phantomLanguagePassDerivesFromBuiltinLanguageTree()
{
    PhotoSkinResourceLoader loader(QStringLiteral("zh_CN"), 1.99);
    const QIcon icon
        = loader.getPhantomIcon(QStringLiteral("test-sun"), kSize, IconStyle(10), kPrimary);
    // The language folder is tried before the plain one in the built-in tree too, and the result
    // still counts as derived, hence state 4.
    QCOMPARE(imageOf(icon, QIcon::Normal),
             recoloured(loader, QStringLiteral(":/zh_CN/1x/test-sun.svg"), 10, 4));
    // Proves that the two built-in files look different, without which the check above would not
    // show which one was used.
    QVERIFY(imageOf(icon, QIcon::Normal)
            != recoloured(loader, QStringLiteral(":/1x/test-sun.svg"), 10, 4));
}

void TestIconLookup::phantomIconFromItsOwnFolder()
{
    PhotoSkinResourceLoader loader(QString(), 1.99);
    const QIcon icon
        = loader.getPhantomIcon(QStringLiteral("test-moon"), kSize, IconStyle(10), kPrimary);
    // An icon drawn for the phantom folder itself takes the ordinary state 0, not the derived
    // state 4.
    QCOMPARE(imageOf(icon, QIcon::Normal),
             recoloured(loader, QStringLiteral(":/phantom/1x/test-moon.svg"), 10, 0));
}

void TestIconLookup::phantomMissKeepsUntilSkinChanges()
{
    PhotoSkinResourceLoader loader(QString(), 1.99);
    const QString name = QStringLiteral("test-late");
    // This first miss is what the loader remembers; the file only appears with the resource
    // registered next.
    QVERIFY(loader.getPhantomIcon(name, kSize, IconStyle(10), kPrimary).isNull());

    QVERIFY(QResource::registerResource(QStringLiteral(PHOTO_LATE_RCC)));
    // Rules out that the next lookup fails merely because the file is not there.
    QVERIFY(QFile::exists(QStringLiteral(":/phantom/1x/test-late.svg")));
    QVERIFY(loader.getPhantomIcon(name, kSize, IconStyle(10), kPrimary).isNull());

    // Setting the skin name drops the remembered misses, so the next lookup searches again and
    // finds the file.
    loader.setSkinName(QStringLiteral("phantom"));
    const QIcon found = loader.getPhantomIcon(name, kSize, IconStyle(10), kPrimary);
    // Unregistered before the result is checked, because a failing QVERIFY returns at once and
    // would leave the late icon visible to later tests.
    QVERIFY(QResource::unregisterResource(QStringLiteral(PHOTO_LATE_RCC)));
    QVERIFY(!found.isNull());
}

void TestIconLookup::phantomIconRerendersAtNewSize()
{
    PhotoSkinResourceLoader loader(QString(), 1.99);
    const QString name = QStringLiteral("test-moon");
    const QIcon small = loader.getPhantomIcon(name, QSize(16, 16), IconStyle(10), kPrimary);
    // An equal cache key means the stored icon was handed out again rather than rendered a second
    // time.
    QCOMPARE(loader.getPhantomIcon(name, QSize(16, 16), IconStyle(10), kPrimary).cacheKey(),
             small.cacheKey());

    const QIcon large = loader.getPhantomIcon(name, QSize(24, 24), IconStyle(10), kPrimary);
    // The new size replaces the old one instead of joining it, while the copy handed out earlier
    // keeps its 16 by 16 picture.
    QCOMPARE(large.availableSizes(QIcon::Normal, QIcon::Off), QList<QSize> { QSize(24, 24) });
    QCOMPARE(small.availableSizes(QIcon::Normal, QIcon::Off), QList<QSize> { QSize(16, 16) });
    QVERIFY(large.cacheKey() != small.cacheKey());
}

void TestIconLookup::builtinIconsAreValidSvg()
{
    int checked = 0;
    for (const QString &root :
         { QStringLiteral(":/1x"), QStringLiteral(":/phantom/1x"), QStringLiteral(":/zh_CN/1x") }) {
        QDirIterator files(root, { QStringLiteral("*.svg") }, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Skips the fixture icons, which are there for the lookup tests.
            if (path.contains(QLatin1String("/test-")))
                continue;
            QSvgRenderer renderer(path);
            QVERIFY2(renderer.isValid(), qPrintable(path));
            // A file can parse correctly and still have an empty default size, so this is checked
            // separately.
            QVERIFY2(!renderer.defaultSize().isEmpty(), qPrintable(path));
            ++checked;
        }
    }
    // Without this the test would pass having checked nothing, for example if the resources were
    // not linked in.
    QVERIFY(checked > 0);
}

void TestIconLookup::scaleIndexFollowsScreenFactor_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<int>("scaleIndex");
    QTest::newRow("96 dpi") << 1.0 << 0;
    QTest::newRow("just below the limit") << 1.99 << 0;
    QTest::newRow("200 %") << 2.0 << 1;
}

// The factor must be fixed when the loader is constructed: the override is already back to 0 when
// the index is read, yet the rows expect 0 and 1. With 1.99 given to the loader, a factor of
// exactly 1.99 still gives 0, and 2.0 gives 1.
void TestIconLookup::scaleIndexFollowsScreenFactor()
{
    QFETCH(qreal, factor);
    setDpiScaleFactorOverride(factor);
    const PhotoSkinResourceLoader loader(QString(), 1.99);
    // Reset before the comparison, because QTEST returns on failure and the override would then
    // reach later tests.
    setDpiScaleFactorOverride(0);
    QTEST(loader.highestScaleIndex(), "scaleIndex");
}

void TestIconLookup::startupIconsResolveInBothLooks_data()
{
    // The icons the first window shows: the preload list of the title bar and the browser.
    QTest::addColumn<QString>("name");
    // Names may contain slashes, so an icon can sit in a subfolder of the scale folder.
    for (const char *name :
         { "logo", "glanceClose", "titlebar/more", "titlebar/usermenu/userAvatars", "ToolMenu",
           "titlebar/FullScreen", "titlebar/Top", "outWndMin", "outWndMax", "outWndClose",
           "sidePrev", "sideNext", "lumigrid/sidebar", "lumigrid/cloud-top" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Only asks that something is found, in the built-in tree and in the phantom look; which file it
// is does not matter here.
void TestIconLookup::startupIconsResolveInBothLooks()
{
    QFETCH(QString, name);
    PhotoSkinResourceLoader loader(QStringLiteral("zh_CN"), 1.99);
    PhotoSkinResourceLoader::IconCache cache;
    QVERIFY(
        !loader.loadLocalizedIcon(QStringLiteral(":/"), &cache, name, kSize, IconStyle(1), kPrimary)
             .isNull());
    QVERIFY(!loader.getPhantomIcon(name, kSize, IconStyle(1), kPrimary).isNull());
}

void TestIconLookup::preloadRendersEveryStartupIcon_data()
{
    // Shares the rows, so a name added to the startup list is checked for lookup and for
    // preloading alike.
    startupIconsResolveInBothLooks_data();
}

void TestIconLookup::preloadRendersEveryStartupIcon()
{
    // Without a skin the worker renders its whole list from the built-in tree; a name it
    // cannot find there would be rendered again on the GUI thread at the first paint.
    QFETCH(QString, name);
    PhotoSkinResourceLoader loader(QString(), 1.99);
    loader.createResourcePreload();
    const QSharedPointer<KResourcePreload> worker = loader.resourcePreload();
    // Rendering runs on another thread, so the results are read only once the worker reports that
    // it is done; the limit is 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isDone(), 20000);

    QVERIFY(worker->skinIcon(name).isNull());
    // The conversion to QIcon happens here on the GUI thread, where Qt allows pixmaps to be
    // created.
    const QIcon icon = worker->defaultIcon(name).toIcon();
    QVERIFY(!icon.isNull());
    // The worker chooses the size, so it is read from the icon. With no sizes, value(0) gives an
    // invalid size instead of asserting; the image is then empty, the loops do not run and the
    // final check fails.
    const QSize size = icon.availableSizes(QIcon::Normal, QIcon::Off).value(0);
    const QImage drawn = imageOf(icon, QIcon::Normal, size);
    // A non-null icon may still be fully transparent, so the search looks for one pixel with some
    // opacity and stops at the first.
    bool inked = false;
    for (int y = 0; y < drawn.height() && !inked; ++y) {
        for (int x = 0; x < drawn.width() && !inked; ++x)
            inked = qAlpha(drawn.pixel(x, y)) > 0;
    }
    QVERIFY2(inked, "the icon renders as a blank image");
}

QTEST_MAIN(TestIconLookup)
#include "tst_iconlookup.moc"
