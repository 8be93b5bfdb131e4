/*
 * Checks what a PhotoApplication stores, requests and serves, usually with a newly built one per
 * test. AppFixture installs a fake settings store and a recording configuration source as the
 * process-wide instances before it constructs the application, and removes them once the
 * application is gone. The main macro creates no application, since Qt allows only one at a time.
 * Some tests stop after construction and others also call initApplication(); several checks rest
 * on that difference, such as the skin icons and the format list.
 */
#include "app/application/DecoderRuntime.h"
#include "app/application/PhotoApplication.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/settings/PluginSettings.h"
#include "platform/suite/AugurConfigSource.h"
#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/KCloudSvrProxy.h"
#include "platform/suite/KPrivilegeResource.h"
#include "skin/options/SkinTileHost.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "tests/skin/support/CountingSkinWidget.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QTranslator>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::FakeSettingsStore;
using platform::SettingsStore;

// The account entry the tests log in and out under. The per-user checks only hold if the
// application looks at this same entry.
const QString kAccountApp = QStringLiteral("commonweb");

// Answers every remote-configuration request with the prepared answer and counts them.
class RecordingAugur : public AugurConfigSource
{
public:
    AugurAnswer answer(const QString &resourceCode, const QString &position,
                       const QVariantMap &) override
    {
        // Counts each call, whatever status the prepared answer has. The code and position of an
        // earlier call are overwritten.
        ++requests;
        lastCode = resourceCode;
        lastPosition = position;
        return next;
    }

    int requests = 0;
    QString lastCode;
    QString lastPosition;
    AugurAnswer next;
};

// Makes requestStartConfig() callable from the tests by naming it in a public section, and takes
// over the base class constructors.
class TestApp : public PhotoApplication
{
public:
    using PhotoApplication::PhotoApplication;
    using PhotoApplication::requestStartConfig;
};

// One application over a private settings store and a recording configuration service. The
// store outlives the application, whose destructor still writes to it.
class AppFixture
{
public:
    // The given values are written before the application is constructed, so its constructor
    // already finds them in the store.
    explicit AppFixture(const QMap<QString, QVariant> &pluginValues = {})
    {
        SettingsStore::setInstance(&store);
        PluginSettings settings(store);
        for (auto it = pluginValues.cbegin(); it != pluginValues.cend(); ++it)
            settings.setValue(it.key(), it.value());
        KPrivilegeResource::setSource(&augur);
        app = std::make_unique<TestApp>(m_argc, m_argv);
    }
    ~AppFixture()
    {
        // After quitApplication() the pointer is already null and this does nothing. The two
        // sources are removed only afterwards, so the application has them until its end.
        app.reset();
        KPrivilegeResource::setSource(nullptr);
        SettingsStore::setInstance(nullptr);
    }

    PluginSettings settings() { return PluginSettings(store); }
    // The flag marks the account as logged in; a test that passes false for the same user logs it
    // out.
    void logIn(const QString &userId)
    {
        app->getAccountSDK()->setAccount(kAccountApp, Ledgergate::IAccount(userId, true));
    }
    // Ends the application early so that a test can read what its destructor wrote. The store
    // stays alive in the fixture.
    void quitApplication() { app.reset(); }

    FakeSettingsStore store;
    RecordingAugur augur;
    std::unique_ptr<TestApp> app;

private:
    // Members, because QApplication refers to the argument count and array for as long as it
    // lives.
    int m_argc = 1;
    char m_name[16] = "tst_photoapp";
    char *m_argv[2] = { m_name, nullptr };
};

// Whole seconds since the epoch, the unit in which the tests write and compare "tm".
qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

class TestPhotoApplication : public QObject
{
    Q_OBJECT

private slots:
    void startConfigThrottle_data();
    void startConfigThrottle();
    void startConfigAskedFromInit();
    void startConfigReply_data();
    void startConfigReply();
    void loggedInAndOutKeepTheirOwnKeys();
    void cleanExitCounter_data();
    void cleanExitCounter();
    void sessionEndThenQuitCountsOnce();
    void sessionEndClosesTheMainWindow();
    void closeRecord_data();
    void closeRecord();
    void userSkinsFolderIsKept();
    void decoderRuntimeStartsOnce();
    void failedSkinSwitchSendsNothing();
    void initInstallsTheStyleAndPreload();
    void skinSwitch_data();
    void skinSwitch();
    void skinAccessorsNeedTheApplicationStyle();
    void cloudServiceIsKept();
    void servesTheSkinTiles();
    void chineseTranslation();
    void desktopEntryMatchesTheIdentity();
};

void TestPhotoApplication::startConfigThrottle_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint64>("age");
    QTest::addColumn<int>("requests");
    QTest::newRow("absent") << false << qint64(0) << 1;
    // An age of -1 stands for a stored zero, which must count as never asked.
    QTest::newRow("zero") << true << qint64(-1) << 1;
    QTest::newRow("an hour old") << true << qint64(3600) << 0;
    // The limit is 86400 seconds. The rows stay a minute away from it on either side, 86340 and
    // 86460, so a slow run cannot tip the result.
    QTest::newRow("a day less a minute") << true << qint64(86400 - 60) << 0;
    QTest::newRow("a day and a minute") << true << qint64(86400 + 60) << 1;
}

void TestPhotoApplication::startConfigThrottle()
{
    QFETCH(bool, present);
    QFETCH(qint64, age);
    QFETCH(int, requests);
    AppFixture fixture;
    if (present)
        fixture.settings().setValue("tm", age < 0 ? qint64(0) : now() - age);
    // The stored time is worked back from the present: an age of 3600 gives a "tm" one hour ago.
    fixture.app->requestStartConfig();
    // Compared without a wait, so the request has to be made inside the call itself.
    QCOMPARE(fixture.augur.requests, requests);
    if (requests) {
        QCOMPARE(fixture.augur.lastPosition, QStringLiteral("photo_start"));
        // Only the length of the code is fixed here, not its content.
        QCOMPARE(fixture.augur.lastCode.size(), 8);
    }
}

void TestPhotoApplication::startConfigAskedFromInit()
{
    AppFixture fixture;
    fixture.app->initApplication();
    QCOMPARE(fixture.augur.requests, 1);
    // No answer was prepared, yet the time is still written. It may arrive after the call has
    // returned, hence the polling.
    QTRY_VERIFY(fixture.settings().value("tm").toLongLong() > 0);
}

void TestPhotoApplication::startConfigReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<QJsonObject>>("configs");
    // An invalid value means the key must not be written at all. That is expected for a failed
    // request and for a reply without objects.
    QTest::addColumn<QVariant>("hit");
    QTest::newRow("no objects") << int(AugurOk) << QList<QJsonObject>() << QVariant();
    QTest::newRow("failed") << int(AugurFailed) << QList<QJsonObject> { { { "hit", "1" } } }
                            << QVariant();
    // Any text that is not empty is stored as "1", so "a" becomes "1". An empty or missing entry
    // becomes "0".
    QTest::newRow("hit") << int(AugurOk) << QList<QJsonObject> { { { "hit", "a" } }, {} }
                         << QVariant("1");
    QTest::newRow("empty hit") << int(AugurOk) << QList<QJsonObject> { { { "hit", "" } } }
                               << QVariant("0");
    QTest::newRow("no hit") << int(AugurOk) << QList<QJsonObject> { { { "other", "1" } } }
                            << QVariant("0");
    // Only the first object counts: the second one has a hit, but "0" is stored.
    QTest::newRow("hit only in the second")
        << int(AugurOk) << QList<QJsonObject> { {}, { { "hit", "1" } } } << QVariant("0");
}

void TestPhotoApplication::startConfigReply()
{
    QFETCH(int, status);
    QFETCH(QList<QJsonObject>, configs);
    QFETCH(QVariant, hit);
    AppFixture fixture;
    fixture.augur.next = AugurAnswer { AugurStatus(status), configs };
    fixture.app->requestStartConfig();
    // The time is written in every row, including the failed one, so it serves as the sign that
    // the reply has been handled.
    QTRY_VERIFY(fixture.settings().contains("tm"));
    // Five seconds of slack cover the time between the write and this check.
    QVERIFY(qAbs(fixture.settings().value("tm").toLongLong() - now()) <= 5);
    // Read right after "tm" appears, so the hit must be stored by then. A missing key reads as an
    // invalid value and matches the rows that expect none.
    QCOMPARE(fixture.settings().value("inglhmd"), hit);
    // The reply just written makes the next start wait a day.
    fixture.app->requestStartConfig();
    QCOMPARE(fixture.augur.requests, 1);
}

void TestPhotoApplication::loggedInAndOutKeepTheirOwnKeys()
{
    AppFixture fixture;
    fixture.augur.next = AugurAnswer { AugurOk, { { { "hit", "1" } } } };
    // The time outside any user group is fresh, while the user has none yet. The request below
    // must go out all the same, which shows that a logged-in start looks at the user's own time.
    fixture.settings().setValue("tm", now());
    fixture.logIn("u1");
    fixture.app->requestStartConfig();
    QCOMPARE(fixture.augur.requests, 1);
    // The reply goes into the group named after the user, and the plain key stays absent.
    QTRY_VERIFY(fixture.settings().groupContains("u1", "tm"));
    QCOMPARE(fixture.settings().groupValue("u1", "inglhmd"), QVariant("1"));
    QVERIFY(!fixture.settings().contains("inglhmd"));

    // A logged-out start keeps its own day: the user's fresh "tm" does not hold it back.
    fixture.settings().setValue("tm", qint64(0));
    fixture.app->getAccountSDK()->setAccount(kAccountApp, Ledgergate::IAccount("u1", false));
    // This answer has no hit, so the plain key becomes "0" while the user's "1" must remain.
    fixture.augur.next = AugurAnswer { AugurOk, { { { "other", "1" } } } };
    fixture.app->requestStartConfig();
    QCOMPARE(fixture.augur.requests, 2);
    QTRY_VERIFY(fixture.settings().value("tm").toLongLong() > 0);
    QCOMPARE(fixture.settings().value("inglhmd"), QVariant("0"));
    QCOMPARE(fixture.settings().groupValue("u1", "inglhmd"), QVariant("1"));
}

void TestPhotoApplication::cleanExitCounter_data()
{
    // A variant column lets a row say that the key is absent, which differs from a stored zero.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("absent") << QVariant() << 0;
    QTest::newRow("zero stays") << QVariant(0) << 0;
    QTest::newRow("one") << QVariant(1) << 0;
    QTest::newRow("three") << QVariant(3) << 2;
    // Anything below zero is brought up to 0, and a positive count goes down by one.
    QTest::newRow("negative") << QVariant(-4) << 0;
}

void TestPhotoApplication::cleanExitCounter()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    QMap<QString, QVariant> values;
    if (stored.isValid())
        values.insert("cstr_ExceptExit", stored);
    AppFixture fixture(values);
    // The second call must change nothing: a stored 3 ends at 2, not at 1.
    fixture.app->recordCleanExit();
    fixture.app->recordCleanExit();
    QCOMPARE(fixture.settings().value("cstr_ExceptExit").toInt(), expected);
}

void TestPhotoApplication::sessionEndThenQuitCountsOnce()
{
    AppFixture fixture({ { "cstr_ExceptExit", 3 } });
    fixture.app->initApplication();
    QSignalSpy terminations(fixture.app.get(), &KCoreApplication::terminationRequested);
    QSignalSpy quitting(fixture.app.get(), &QCoreApplication::aboutToQuit);
    // Queued so that the signal is raised once exec() is running. Its default action would end the
    // test process, so the application must already have its own handling in place.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    // Bounds the loop should the signal never arrive.
    QTimer::singleShot(5000, fixture.app.get(), &QCoreApplication::quit);
    fixture.app->exec();
    QCOMPARE(terminations.count(), 1);
    QCOMPARE(quitting.count(), 1);
    // The session end and the quit that follows it are both clean exits, yet the count drops only
    // from 3 to 2.
    QCOMPARE(fixture.settings().value("cstr_ExceptExit").toInt(), 2);
}

void TestPhotoApplication::sessionEndClosesTheMainWindow()
{
    AppFixture fixture;
    // Declared after the fixture because a widget needs an existing application, and so destroyed
    // before it.
    QWidget window;
    window.show();
    fixture.app->setMainWindow(&window);
    std::raise(SIGTERM);
    // The window closes in answer to the signal through the event loop, not inside raise(), so its
    // state is polled.
    QTRY_VERIFY(!window.isVisible());
}

void TestPhotoApplication::closeRecord_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::addColumn<QString>("pattern");
    // The first field is a number only if the close timer was restarted; otherwise it is the word
    // null. For example, "12,340,0" fits this row and "null,340,0" the next.
    QTest::newRow("closed by the button") << true << "^\\d+,\\d+,0$";
    QTest::newRow("closed otherwise") << false << "^null,\\d+,0$";
}

void TestPhotoApplication::closeRecord()
{
    QFETCH(bool, closeButton);
    QFETCH(QString, pattern);
    AppFixture fixture;
    fixture.app->initApplication();
    if (closeButton)
        fixture.app->restartCloseTimer();
    // The record is written while the application is being destroyed, so it can only be read after
    // this call.
    fixture.quitApplication();
    const QString record = fixture.settings().value("surveyCloseInfo").toString();
    QVERIFY2(QRegularExpression(pattern).match(record).hasMatch(), qPrintable(record));
}

void TestPhotoApplication::userSkinsFolderIsKept()
{
    AppFixture fixture;
    const QString expected = QDir::cleanPath(makerAppDataDir() + "/corebin/photo/skins");
    // The folder must be absent at the start, or the check below would not show that the first
    // call creates it.
    QVERIFY(!QDir(expected).exists());
    const QString folder = fixture.app->skinsFolderPath(1);
    QCOMPARE(QDir::cleanPath(folder), expected);
    QVERIFY(QDir(folder).exists());
    // Removing the folder between the two calls shows that the second returns the kept path
    // without creating the folder again.
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(fixture.app->skinsFolderPath(1), folder);
    QVERIFY(!QDir(folder).exists());
}

void TestPhotoApplication::decoderRuntimeStartsOnce()
{
    // Atomic because any of the eight threads may be the one that runs the start hook. The list of
    // shutdowns is a plain vector, as it is filled only after the threads have been joined.
    std::atomic<int> starts { 0 };
    std::vector<quintptr> shutdowns;
    DecoderRuntime::setHooks({ [&starts] {
                                  ++starts;
                                  // Widens the window in which a second start could slip in.
                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                  // The token returned here must come back to the shutdown hook,
                                  // which is how the test ties the two together.
                                  return quintptr(42);
                              },
                               [&shutdowns](quintptr token) { shutdowns.push_back(token); } });
    {
        AppFixture fixture;
        // Holds all the threads at the same point, so that their calls fall close together when it
        // opens.
        std::atomic<bool> go { false };
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&] {
                while (!go)
                    std::this_thread::yield();
                fixture.app->ensureGdiplus();
            });
        }
        go = true;
        for (std::thread &thread : threads)
            thread.join();
        // Initialising the application must use the runtime that is already started, so the count
        // stays at 1.
        fixture.app->initApplication();
        QCOMPARE(starts.load(), 1);
        // The shutdown belongs to the end of the application, at the closing brace below.
        QVERIFY(shutdowns.empty());
    }
    // The hooks stay until the fixture is gone, because the shutdown hook runs during its
    // destruction. They refer to local variables, so they are cleared before the comparison, which
    // may leave the function.
    DecoderRuntime::setHooks({});
    QCOMPARE(shutdowns, std::vector<quintptr> { 42 });
}

void TestPhotoApplication::failedSkinSwitchSendsNothing()
{
    AppFixture fixture;
    CountingSkinWidget widget;
    // Without the application style there is nothing to load the skin into.
    QVERIFY(!fixture.app->changeSkin(QString()));
    // A switch that fails must not notify the widgets.
    QCOMPARE(widget.skinEvents, 0);
}

void TestPhotoApplication::initInstallsTheStyleAndPreload()
{
    AppFixture fixture;
    fixture.app->initApplication();
    // The cast gives null for any other style, so the check below proves which one is installed.
    auto *style = qobject_cast<PhotoStyle *>(QApplication::style());
    QVERIFY(style);
    // The style has to use the application's own loader and option table; two separate objects
    // would let them drift apart.
    QCOMPARE(style->resourceLoader(), fixture.app->skinResourceLoader());
    QCOMPARE(style->optionRoot(), fixture.app->skinTable());
    QVERIFY(fixture.app->skinResourceLoader()->resourcePreload());
    QVERIFY(fixture.app->imageFormats());
    const QSize size(16, 16);
    QVERIFY(!fixture.app->skinIcon("thCheckbox", size, 0, "zq-icon-primary").isNull());
    QVERIFY(!fixture.app->skinPrimaryIcon("thCheckbox", size, 0).isNull());
}

void TestPhotoApplication::skinSwitch_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("switched");
    QTest::newRow("built-in look") << QString() << true;
    QTest::newRow("missing skin") << "nosuchskin" << false;
    // A name that climbs out of the skins folder is refused like one that does not exist.
    QTest::newRow("outside the skins folder") << "../outside" << false;
}

void TestPhotoApplication::skinSwitch()
{
    QFETCH(QString, skin);
    QFETCH(bool, switched);
    AppFixture fixture;
    fixture.app->initApplication();
    // Created after initApplication(), so events from installing the style are not counted.
    CountingSkinWidget first;
    CountingSkinWidget second;
    QCOMPARE(fixture.app->changeSkin(skin), switched);
    // Each widget hears of a successful switch exactly once and of a failed one not at all.
    QCOMPARE(first.skinEvents, switched ? 1 : 0);
    QCOMPARE(second.skinEvents, switched ? 1 : 0);
}

void TestPhotoApplication::skinAccessorsNeedTheApplicationStyle()
{
    AppFixture fixture;
    // The loader exists and knows the built-in icons, but only the application style serves them.
    QVERIFY(fixture.app->skinResourceLoader());
    // The same icon name yields an image in initInstallsTheStyleAndPreload(). Here
    // initApplication() is not called, so the result is null.
    QVERIFY(fixture.app->skinPixmap(QStringLiteral("thCheckbox")).isNull());
    QVERIFY(fixture.app
                ->skinIcon(QStringLiteral("thCheckbox"), QSize(16, 16), 0,
                           QStringLiteral("zq-icon-primary"))
                .isNull());
    QVERIFY(fixture.app->skinPrimaryIcon(QStringLiteral("thCheckbox"), QSize(16, 16), 0).isNull());
}

void TestPhotoApplication::cloudServiceIsKept()
{
    AppFixture fixture;
    KCloudSvrProxy *proxy = fixture.app->cloudService();
    QVERIFY(proxy);
    // The application is the parent and therefore deletes the proxy. A second request must return
    // the same object.
    QCOMPARE(proxy->parent(), fixture.app.get());
    QCOMPARE(fixture.app->cloudService(), proxy);
}

void TestPhotoApplication::servesTheSkinTiles()
{
    {
        AppFixture fixture;
        // The application is registered as the host on construction. The cast gives both sides the
        // same pointer type, which QCOMPARE needs.
        QCOMPARE(SkinTileHost::current(), static_cast<SkinTileHost *>(fixture.app.get()));
        QCOMPARE(SkinTileHost::current()->settings(), fixture.app->settings());
        // The format registry exists only once the application is initialised.
        QVERIFY(SkinTileHost::current()->formatSuffixes(1).isEmpty());
        fixture.app->initApplication();
        QVERIFY(SkinTileHost::current()->formatSuffixes(1).contains(QStringLiteral("jpg")));
        // An index without a suffix list gives an empty list even after initialisation.
        QVERIFY(SkinTileHost::current()->formatSuffixes(35).isEmpty());
        QVERIFY(!SkinTileHost::current()->isExtensionAssociated(QStringLiteral(".jpg")));
    }
    // Once the application is destroyed there must be no current host, or callers would hold a
    // dangling pointer.
    QCOMPARE(SkinTileHost::current(), nullptr);
}

void TestPhotoApplication::chineseTranslation()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(PHOTO_QM_ZH_CN)));
    // The first argument is the translation context and matches the class name, so renaming the
    // class without updating the translations would lose the text.
    QCOMPARE(translator.translate("PhotoApplication", "Ovra Photo"),
             QString::fromUtf8("Ovra 图片"));
    QCOMPARE(translator.translate("PvMultiApplication", "Ovra Photo Manager"),
             QString::fromUtf8("Ovra 图片管理器"));
}

void TestPhotoApplication::desktopEntryMatchesTheIdentity()
{
    AppFixture fixture;
    QWidget window;
    // The identity is set on the application first and then applied to the window.
    fixture.app->setAppUserModelId(fixture.app->appUserModelId());
    fixture.app->setAppUserModel(&window);
    const QString id = QGuiApplication::desktopFileName();
    QCOMPARE(id, QStringLiteral("Talmere.Vedevu.Photo.Viewer"));
    // The desktop entry is looked up by the identity itself, so changing one without renaming the
    // other fails at the open.
    QFile entry(QStringLiteral(PHOTO_DESKTOP_DIR) + QLatin1Char('/') + id + ".desktop");
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains("Name=Ovra Photo Manager"));
    QVERIFY(lines.contains("Icon=" + id));
    // This line must equal the application name, which the desktop uses to match a running window
    // to its entry.
    QVERIFY(lines.contains("StartupWMClass=" + QCoreApplication::applicationName()));
    const QStringList exec = lines.filter(QRegularExpression("^Exec="));
    QCOMPARE(exec.size(), 1);
    // The command is a quoted program followed by a space and the same arguments the application
    // gives for a relaunch, so both ways of starting it stay alike.
    QVERIFY2(exec.first().endsWith("\" " + fixture.app->relaunchArguments()),
             qPrintable(exec.first()));
}

QTEST_APPLESS_MAIN(TestPhotoApplication)

#include "tst_photoapplication.moc"
