/*
 * Clicks items of the title bar's more menu in the real main window and checks where each leads:
 * an address to open, a program to start or a hint in the tip bubble. The window is opened once
 * and shared by the tests, as is the recorder of opened addresses, which is emptied before use.
 * Tests that need other service pages lend them to the window for one click and put the
 * application's own back before checking anything. The main function lays out the install tree and
 * the settings store first, since the application reads its service addresses while it is made.
 */
#include "app/application/PvMultiApplication.h"
#include "app/controller/ProgramStarts.h"
#include "app/frame/FeedbackService.h"
#include "app/frame/ServicePages.h"
#include "app/titlebar/PMultiTitleBar.h"
#include "app/titlebar/PvTitleMoreMenu.h"
#include "app/window/PMultiWindow.h"
#include "browser/overlays/PvLumigridTip.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "image/tips/ImageTip.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KDomainMgr.h"
#include "skin/widgets/RedDotTipPushButton.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

// The cast is unchecked: it holds because main creates a PvMultiApplication before the tests run.
PvMultiApplication *application()
{
    return static_cast<PvMultiApplication *>(QCoreApplication::instance());
}

class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    // Has to be a slot, because QDesktopServices calls it by its name, "open".
    void open(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};

class RecordingStarts : public ProgramStarts
{
public:
    // Reports success without starting anything. The program is put in front of its arguments, so
    // in a record element 0 is the program and the arguments begin at 1.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts << (QStringList { program } + arguments);
        return true;
    }
    // Not recorded and reported as failed: the pages under test are expected to use startDetached.
    bool createProcess(const QString &, const QStringList &, const QString &, int *) override
    {
        return false;
    }
    QList<QStringList> starts;
};

// Looks only at the menu's own actions, not into its submenus, and returns null when the name is
// not there.
QAction *actionNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Opens the title bar's more menu with a click and, while it runs, clicks "help" and then the
// named item of the help menu. Returns whether the item was clicked.
bool clickHelpItem(PMultiTitleBar *bar, const QString &itemName)
{
    bool done = false;
    bool clicked = false;
    // Must be set before the click below. That click does not return while the menu is open, so
    // the steps inside have to be run by the menu's own event loop.
    QTimer::singleShot(0, [&] {
        PvTitleMoreMenu *menu = nullptr;
        // The menu may not exist before the button is clicked, so the pointer is fetched again on
        // each try and tested before use.
        const bool shown = QTest::qWaitFor(
            [&] { return (menu = bar->moreMenu()) != nullptr && menu->isVisible(); }, kWaitMs);
        if (shown) {
            PhotoMenu *help = menu->helpMenu();
            // The submenu opens by a click on its entry in the parent menu, at the place the
            // parent gives that entry.
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(help->menuAction()).center());
            QAction *item = actionNamed(help, itemName);
            // The item can be found while the help menu is hidden, but it can only be clicked at
            // its place once that menu is on screen.
            if (item && QTest::qWaitFor([&] { return help->isVisible(); }, kWaitMs)) {
                QTest::mouseClick(help, Qt::LeftButton, Qt::NoModifier,
                                  help->actionGeometry(item).center());
                clicked = true;
            } else {
                // Ends the menu's loop. Otherwise the click on the more button would not return
                // and the test would hang instead of reporting false.
                menu->close();
            }
        }
        done = true;
    });
    QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
    // The menu runs its own loop inside the click; the timer has fired by the time it ends.
    return QTest::qWaitFor([&] { return done; }, kWaitMs) && clicked;
}

} // namespace

// "UseHelp" and "Feedback" of the title bar's help menu, clicked in the real main window,
// reach the window's service pages.
class TestServicePageRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
        // From here on each https address opened through QDesktopServices goes to the recorder and
        // no browser starts. Other schemes are not covered.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_recorder, "open");
        // The window exists only after a start-up that returned 0, so it is fetched afterwards.
        QCOMPARE(application()->startUp({ { "tab", "photo" } }, QString()), 0);
        m_window = application()->multiWindow();
        QVERIFY(m_window);
        m_window->resize(1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_bar = m_window->findChild<PMultiTitleBar *>();
        QVERIFY(m_bar);
    }

    // The recorder is a member of this object, so the handler is removed before the object goes
    // away.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    // Through the application's own pages: the help document opens in the desktop's browser.
    void useHelpOpensTheHelpDocument()
    {
        m_recorder.opened.clear();
        QVERIFY(clickHelpItem(m_bar, QStringLiteral("PvTitleMoreMenu_PAction_UseHelp")));
        QCOMPARE(m_recorder.opened.size(), 1);
        QCOMPARE(m_recorder.opened.first().host(), QStringLiteral("docs.example.test"));
        QCOMPARE(m_recorder.opened.first().scheme(), QStringLiteral("https"));
    }

    // The program's own starter runs only signed programs, so the launch is recorded by pages
    // over a recording starter, handed to the window as the application hands its own.
    void feedbackStartsThePageBrowser()
    {
        // The starter, the feedback service and the pages all live on this function's stack, so
        // the window may use them only until the application's pages are set again below.
        RecordingStarts starts;
        FeedbackService feedback;
        ServicePages::Services services { application()->getDomainMgr(), starts, feedback };
        services.launcherPath = QStringLiteral("/suite/zoalaunch");
        services.appTitle = m_window->appTitle();
        ServicePages pages(services);
        m_window->setServicePages(pages);
        const bool clicked
            = clickHelpItem(m_bar, QStringLiteral("PvTitleMoreMenu_PAction_Feedback"));
        // Comes before the check of clicked: a failing QVERIFY leaves the function at once, and
        // the window would keep pages that no longer exist.
        m_window->setServicePages(*application()->servicePages());
        QVERIFY(clicked);

        QCOMPARE(starts.starts.size(), 1);
        const QStringList start = starts.starts.first();
        // The program and three arguments.
        QCOMPARE(start.size(), 4);
        QCOMPARE(start.value(0), QStringLiteral("/suite/zoalaunch"));
        QCOMPARE(start.value(1), QStringLiteral("/orrery"));
        QCOMPARE(start.value(3), QStringLiteral("/:showtofront"));
        const QString prefix = QStringLiteral("plugin://pageBrowser?");
        QVERIFY(start.value(2).startsWith(prefix));
        // The third element is the prefix followed by the page's address in Base64. Cutting the 21
        // characters of the prefix leaves the encoded part, which decodes to an address on
        // get.example.test with the path /feedback/pc and the product name in its query.
        const QUrl page(QString::fromUtf8(
            QByteArray::fromBase64(start.value(2).mid(prefix.size()).toLatin1())));
        // This host is the "get" entry of the domains.json written in main, so the check also
        // covers the way from that file to the page.
        QCOMPARE(page.host(), QStringLiteral("get.example.test"));
        QCOMPARE(page.path(), QStringLiteral("/feedback/pc"));
        QCOMPARE(QUrlQuery(page).queryItemValue(QStringLiteral("product_name")),
                 m_window->appTitle());
    }

    // Without the help domain the address is relative: clicking "UseHelp" opens nothing and
    // says so in the view's tip bubble.
    void helpWithoutItsDomainSaysItCannotOpen()
    {
        // Answers each domain name with an empty string, so the help address is left without a
        // host.
        struct NoDomains : KDomainMgr
        {
            QString getDomainUrl(const QString &) const override { return QString(); }
        } domains;
        RecordingStarts starts;
        FeedbackService feedback;
        ServicePages::Services services { &domains, starts, feedback };
        // Records and reports success, so an attempt to open the address would leave a trace in
        // the list that is checked to be empty.
        services.openUrl = [this](const QUrl &url) {
            m_recorder.open(url);
            return true;
        };
        // The failure text goes through the window, which puts it into the tip bubble read below.
        services.showFailure = [this](const QString &text) { m_window->showTip(text); };
        ServicePages pages(services);
        m_window->setServicePages(pages);
        m_recorder.opened.clear();
        const bool clicked
            = clickHelpItem(m_bar, QStringLiteral("PvTitleMoreMenu_PAction_UseHelp"));
        // The pages, their services and the domain object end with this function, so they are
        // replaced before the first check that could leave it.
        m_window->setServicePages(*application()->servicePages());
        QVERIFY(clicked);
        QVERIFY(m_recorder.opened.isEmpty());
        PvLumigridTip *bubble = m_window->photoView()->tipBubble();
        QVERIFY(bubble && bubble->isVisible());
        QCOMPARE(bubble->hint()->text(),
                 QStringLiteral("The page cannot be opened: its address is not set"));
    }

    // "Add DesktopShortCut" of the more menu shows its hint in the view's tip bubble.
    void desktopShortcutShowsItsHint()
    {
        bool clicked = false;
        // The item sits in the more menu itself, so clickHelpItem does not fit. The pattern is the
        // same: the timer is set first and fires inside the loop that the click on the more button
        // starts.
        QTimer::singleShot(0, [&] {
            PvTitleMoreMenu *menu = nullptr;
            if (!QTest::qWaitFor(
                    [&] { return (menu = m_bar->moreMenu()) != nullptr && menu->isVisible(); },
                    kWaitMs))
                return;
            QAction *item = actionNamed(menu, "PvTitleMoreMenu_PAction_DesktopShortCut");
            if (!item) {
                // Lets that click return; clicked stays false and the wait below then fails the
                // test.
                menu->close();
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(item).center());
            clicked = true;
        });
        QTest::mouseClick(m_bar->moreButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(clicked, kWaitMs);
        PvLumigridTip *bubble = nullptr;
        // The bubble may be created only when the hint is shown, so it is fetched again on each
        // try.
        QTRY_VERIFY_WITH_TIMEOUT((bubble = m_window->photoView()->tipBubble()) != nullptr
                                     && bubble->isVisible(),
                                 kWaitMs);
        QCOMPARE(bubble->hint()->text(), QStringLiteral("Desktop shortcut added"));
        QCOMPARE(bubble->hint()->kind(), 5);
        QVERIFY(bubble->hint()->isShowing());
        // Only the hint's own rectangle is grabbed. A centre that is not fully transparent shows
        // that the hint was painted, not merely marked as showing.
        const QImage drawn = bubble->grab(bubble->hint()->tipRect()).toImage();
        QVERIFY(!drawn.isNull());
        QVERIFY(drawn.pixelColor(drawn.rect().center()).alpha() > 0);
    }

private:
    UrlRecorder m_recorder;
    PMultiWindow *m_window = nullptr;
    PMultiTitleBar *m_bar = nullptr;
};

int main(int argc, char **argv)
{
    // GSettings then works in memory, so the run does not change the desktop's stored settings. It
    // has to be set before anything uses GSettings.
    qputenv("GSETTINGS_BACKEND", "memory");
    // The suite's service addresses come from its install tree, read when the application is
    // made.
    QTemporaryDir installRoot;
    QDir(installRoot.path()).mkpath(QStringLiteral("corebin"));
    QFile domains(installRoot.filePath(QStringLiteral("corebin/domains.json")));
    if (!domains.open(QIODevice::WriteOnly))
        return 1;
    // "get" serves the feedback page and "tessaly_link" the help document; the tests compare
    // against these two hosts.
    domains.write(R"({"get": "https://get.example.test",
                      "tessaly_link": "https://docs.example.test"})");
    // Writes the buffered text out before the application reads the file.
    domains.close();
    platform::FakeSettingsStore store;
    store.setValue(platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                   installRoot.path());
    // The store has to be in place, with the install root in it, before the application is
    // constructed.
    platform::SettingsStore::setInstance(&store);
    int result = 0;
    {
        // The inner block destroys the test and the application while the settings store is still
        // installed.
        FakeWebViewContainerFactory webViews;
        PvMultiApplication app(argc, argv, webViews);
        TestServicePageRoad test;
        result = QTest::qExec(&test, argc, argv);
    }
    // The store is a local object, so the global pointer to it is cleared before main returns.
    platform::SettingsStore::setInstance(nullptr);
    return result;
}

#include "tst_servicepageroad.moc"
