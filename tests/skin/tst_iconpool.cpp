#include "platform/settings/IniSettingsStore.h"
#include "platform/suite/DpiScale.h"
#include "skin/resources/KResourcePreload.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "tests/support/LogFile.h"

#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

using platform::IniSettingsStore;
using platform::SettingsScope;

namespace {

// The fixture skin has its own pool-a (blue) and logo (red); the built-in tree has pool-a (red),
// pool-b (green) and glanceClose (green).
const QString kSkin = QStringLiteral("pooltest");
const QString kPrimary = QStringLiteral("zq-icon-primary");
const QSize kSmall(16, 16);
const QSize kLarge(24, 24);
constexpr int kPlainStyle = 0;
// Recolours paths to the role's colour (the role colour of zq-icon-primary is #1A1A1A).
constexpr int kRoleStyle = 10;

const QString kTimeoutLine
    = QStringLiteral("[3] KResourcePreload::waitForDone photo: KResourcePreload waitForDone "
                     "timeout, still waiting...");

QColor centreOf(const QIcon &icon)
{
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty())
        return QColor();
    const QImage image = icon.pixmap(sizes.first()).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QSize sizeOf(const QIcon &icon)
{
    return icon.availableSizes(QIcon::Normal, QIcon::Off).value(0);
}

int countLines(const QString &text)
{
    int count = 0;
    for (const QString &line : logFileLines())
        count += line.endsWith(text) ? 1 : 0;
    return count;
}

std::unique_ptr<PhotoSkinResourceLoader> skinnedLoader()
{
    auto loader = std::make_unique<PhotoSkinResourceLoader>(QString(), 1.99);
    loader->setSkinName(kSkin);
    return loader;
}

// Starts the loader's worker and waits until it has rendered its list.
void preload(PhotoSkinResourceLoader &loader)
{
    loader.createResourcePreload();
    QTRY_VERIFY_WITH_TIMEOUT(loader.resourcePreload()->isDone(), 20000);
}

} // namespace

class TestIconPool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void ignoreSkinStyleSkipsTheSkin();
    void skinMissIsRecordedAndBuiltinServed();
    void unknownNameGivesEmptyIcon();
    void cachedIconRenderedAgainAtNewSize();
    void preloadedIconServedWhateverSize_data();
    void preloadedIconServedWhateverSize();
    void removedIconComesBackFromPreload();
    void destructorWaitsForRunningPreload();
};

void TestIconPool::initTestCase()
{
    setDpiScaleFactorOverride(1.0);
    // The staged log library, found through the install root, writes information lines too.
    IniSettingsStore settings;
    settings.setValues(
        SettingsScope::User,
        { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
          { QStringLiteral("zoalog/level"), 3 } });
}

void TestIconPool::ignoreSkinStyleSkipsTheSkin()
{
    auto loader = skinnedLoader();
    QCOMPARE(centreOf(loader->getIconPool("pool-a", kSmall, IconStyle(kPlainStyle), kPrimary)),
             QColor(Qt::blue));
    QCOMPARE(
        centreOf(loader->getIconPool("pool-a", kSmall, IconStyle(IconStyle::IgnoreSkin), kPrimary)),
        QColor(Qt::red));
}

void TestIconPool::skinMissIsRecordedAndBuiltinServed()
{
    // The dark folder would derive pool-b from the built-in tree...
    PhotoSkinResourceLoader fresh(QString(), 1.99);
    QVERIFY(!fresh.getPhantomIcon("pool-b", kSmall, IconStyle(kPlainStyle), kPrimary).isNull());

    auto loader = skinnedLoader();
    const QIcon icon = loader->getIconPool("pool-b", kSmall, IconStyle(kPlainStyle), kPrimary);
    QCOMPARE(centreOf(icon), QColor(Qt::green));
    // ... but the pool recorded the skin's miss in the skin cache both share, so the dark
    // lookup no longer tries.
    QVERIFY(loader->getPhantomIcon("pool-b", kSmall, IconStyle(kPlainStyle), kPrimary).isNull());
    QCOMPARE(centreOf(loader->getIconPool("pool-b", kSmall, IconStyle(kPlainStyle), kPrimary)),
             QColor(Qt::green));
}

void TestIconPool::unknownNameGivesEmptyIcon()
{
    auto loader = skinnedLoader();
    for (int attempt = 0; attempt < 2; ++attempt)
        QVERIFY(
            loader->getIconPool("no-such-icon", kSmall, IconStyle(kPlainStyle), kPrimary).isNull());
}

void TestIconPool::cachedIconRenderedAgainAtNewSize()
{
    auto loader = skinnedLoader();
    QCOMPARE(sizeOf(loader->getIconPool("pool-a", kSmall, IconStyle(kPlainStyle), kPrimary)),
             kSmall);
    const QIcon larger = loader->getIconPool("pool-a", kLarge, IconStyle(kPlainStyle), kPrimary);
    QCOMPARE(sizeOf(larger), kLarge);
    QCOMPARE(centreOf(larger), QColor(Qt::blue));
}

void TestIconPool::preloadedIconServedWhateverSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("preloadedSize");
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("rendered");
    // The worker draws logo plainly (its list gives it a style that leaves paths alone); the
    // role style asked for here recolours it once it is rendered on demand.
    QTest::newRow("skin map") << "logo" << kLarge << kRoleStyle << QColor(0x1A, 0x1A, 0x1A);
    QTest::newRow("built-in map") << "glanceClose" << kSmall << kPlainStyle << QColor(Qt::green);
}

void TestIconPool::preloadedIconServedWhateverSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, preloadedSize);
    QFETCH(int, style);
    QFETCH(QColor, rendered);
    const QSize asked(32, 32);
    auto loader = skinnedLoader();
    preload(*loader);

    const QIcon first = loader->getIconPool(name, asked, IconStyle(style), kPrimary);
    QCOMPARE(sizeOf(first), preloadedSize);
    const QIcon second = loader->getIconPool(name, asked, IconStyle(style), kPrimary);
    QCOMPARE(sizeOf(second), asked);
    QCOMPARE(centreOf(second), rendered);
}

void TestIconPool::removedIconComesBackFromPreload()
{
    auto loader = skinnedLoader();
    preload(*loader);
    const auto ask = [&loader] {
        return centreOf(loader->getIconPool("logo", kLarge, IconStyle(kRoleStyle), kPrimary));
    };
    const QColor preloaded(Qt::red);
    QCOMPARE(ask(), preloaded);
    loader->removeFromIconPool("logo");
    QCOMPARE(ask(), preloaded);

    // Without the worker the name is rendered anew, in the style asked for.
    loader->takeResourcePreload();
    loader->removeFromIconPool("logo");
    QCOMPARE(ask(), QColor(0x1A, 0x1A, 0x1A));
}

void TestIconPool::destructorWaitsForRunningPreload()
{
    const QString endLine = QStringLiteral("[3] KResourcePreload::run photo: end");
    const int before = countLines(kTimeoutLine);
    const int endsBefore = countLines(endLine);
    QSemaphore entered;
    std::atomic<bool> rendering { false };
    std::atomic<bool> finished { false };
    // The first icon keeps the worker busy until the owner has logged two wait rounds; a
    // bound keeps a broken wait from hanging the test.
    const auto slowRender = [&](const QString &, const PreloadItem &, const QString &) {
        if (!rendering.exchange(true)) {
            entered.release();
            for (int poll = 0; poll < 2000 && countLines(kTimeoutLine) < before + 2; ++poll)
                QThread::msleep(10);
            finished = true;
        }
        return IconImages();
    };
    auto worker = std::make_unique<KResourcePreload>(slowRender, std::chrono::milliseconds(20));
    worker->startPreload(kSkin);
    QVERIFY(entered.tryAcquire(1, 20000));

    worker.reset();
    QVERIFY(finished);
    QVERIFY(countLines(kTimeoutLine) >= before + 2);
    // The run had ended before the owner went away.
    QCOMPARE(countLines(endLine), endsBefore + 1);
}

QTEST_MAIN(TestIconPool)
#include "tst_iconpool.moc"
