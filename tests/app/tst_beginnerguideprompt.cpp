/*
 * Opens the first-run guide through the real source pane and album dialogs, with fakes for the
 * window, shell, login and cloud around them. The long-lived services are built once and reach the
 * pane's code through the helper services, while window and pane are made anew for each test. Each
 * test calls the pane's slot and then looks among the application's windows for the guide. A
 * stored setting carries the "already shown" state, so it is removed before each test.
 */
#include "account/login/PLoginManager.h"
#include "actions/dialogs/AgreementConsent.h"
#include "actions/dialogs/PBeginnerGuideTip.h"
#include "app/application/PhotoAlbumDialogs.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/OpacityPushButton.h"
#include "tests/browser/support/PaneFakes.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

const QString kShownKey = QStringLiteral("BeginnerGuideTipShow");

// The guide needs no answer of the view: a pane host that declines the cloud terms will do.
class QuietPaneHost : public FakePaneHost
{
public:
    QuietPaneHost() { agreement = false; }
};

// The guide records no consent.
class NoConsent : public AgreementConsent
{
public:
    QString requestAlbumAgreeAdd() override { return QString(); }
    bool isAgreementValid() const override { return false; }
};

// The guide is not handed back by the pane, so it is searched for among the top-level widgets.
// Hidden guides don't count, which leaves out one that is closed but not yet deleted.
QList<PBeginnerGuideTip *> openGuides()
{
    QList<PBeginnerGuideTip *> guides;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *guide = qobject_cast<PBeginnerGuideTip *>(widget); guide && guide->isVisible())
            guides << guide;
    }
    return guides;
}

} // namespace

// The first-run guide as the program opens it: the main window's source pane asks for it, the
// foundation's prompt decides, the program's album dialogs make it.
class TestBeginnerGuidePrompt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test, and cleanup after each, also when the test failed.
    void init();
    void cleanup();

    void paneOpensTheGuideOverItsCloudRows();
    void shownOnceNeverAgain();
    void hiddenWindowGetsNoGuide();

private:
    PvSubLabelTitle *cloudPictures() const { return m_pane->title(ListCloudPicture); }
    PvSubLabelTitle *cloudAlbums() const { return m_pane->title(ListCloudAlbums); }

    // Members are destroyed in reverse order, so what others refer to is declared first: the store
    // before the settings, the dialogs before the services that point to them, and the pane's
    // collaborators before the window.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    // No account service: nobody logs in or out here.
    PLoginManager m_loginManager { nullptr, QString(), [] { return nullptr; } };
    FakeShell m_shell;
    NoConsent m_consent;
    FakeWebViewContainerFactory m_webViews;
    FakeLoginState m_login;
    RecordingCollector m_collector;
    std::unique_ptr<PhotoAlbumDialogs> m_dialogs;
    std::unique_ptr<ScopedHelperServices> m_services;
    QuietPaneHost m_host;
    QuietCloudAlbumService m_cloud;
    ImageFormats m_formats;
    FakePhotoView m_view;
    std::unique_ptr<FakeMultiWindow> m_window;
    // Not owned here: the pane is built with the window as its parent and goes with it.
    PvDirListWidget *m_pane = nullptr;
};

// The order matters: the shell needs the settings, the dialogs need the shell, and the helper
// services take the finished dialogs. The fixed scale factor keeps sizes independent of the
// screen.
void TestBeginnerGuidePrompt::initTestCase()
{
    setDpiScaleFactorOverride(1.0);
    m_settings = std::make_unique<PSettings>(m_store);
    m_shell.settingsObject = m_settings.get();
    m_dialogs = std::make_unique<PhotoAlbumDialogs>(
        PhotoAlbumDialogs::Services { m_loginManager, m_shell, m_consent, m_webViews, {} });
    HelperServices services;
    services.shell = &m_shell;
    services.login = &m_login;
    services.dialogs = m_dialogs.get();
    services.collector = &m_collector;
    m_services = std::make_unique<ScopedHelperServices>(services);
}

// A main window lower than its source pane's rows, so the pane's list scrolls.
void TestBeginnerGuidePrompt::init()
{
    // Without this, a guide finished in an earlier test or run would keep the next one from
    // opening.
    MultiHelper::PhotoLumigridSetting().remove(kShownKey);
    m_collector.events.clear();
    m_window = std::make_unique<FakeMultiWindow>();
    m_window->window.setGeometry(0, 0, 600, 160);
    m_pane
        = new PvDirListWidget(m_host, m_cloud, m_login, *m_settings, m_formats, &m_window->window);
    m_pane->setGeometry(0, 0, 240, 160);
    m_view.pane = m_pane;
    m_window->view = &m_view;
    m_shell.window = m_window.get();
    m_window->window.show();
    // The guide opens only over a visible window, so the test starts once it is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->window));
}

void TestBeginnerGuidePrompt::cleanup()
{
    // Guides are children of the window, so they are deleted while it still exists.
    for (PBeginnerGuideTip *guide : openGuides())
        delete guide;
    // The shell and the view drop their pointers before the window, and the pane with it, is
    // destroyed.
    m_shell.window = nullptr;
    m_view.pane = nullptr;
    m_window.reset();
}

// Walks through both steps of the guide: the cloud pictures row flashes first, then the cloud
// albums row, and the end is recorded.
void TestBeginnerGuidePrompt::paneOpensTheGuideOverItsCloudRows()
{
    QScrollBar *list = m_pane->scrollArea()->verticalScrollBar();
    // Without room to scroll, the later check for position 0 would hold even if nothing had moved
    // the list.
    QVERIFY(list->maximum() > 0);
    list->setValue(list->maximum());

    // Called by name through the meta-object system; on the same thread the call is direct, so the
    // guide is already open when it returns.
    QMetaObject::invokeMethod(m_pane, "tryToShowBeginnerGuide");
    const QList<PBeginnerGuideTip *> guides = openGuides();
    QCOMPARE(guides.size(), 1);
    // Turns null once the guide is deleted, which is how the tests see that it is gone.
    QPointer<PBeginnerGuideTip> guide = guides.first();
    QCOMPARE(guide->parentWidget(), &m_window->window);
    // The list went to its top before the guide began to watch the scroll bars.
    QCOMPARE(list->value(), 0);
    QVERIFY(cloudPictures()->isFlashing());
    QVERIFY(!cloudAlbums()->isFlashing());

    // The first click moves the flashing on to the albums row; the second finishes the guide and
    // stores the key.
    QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
    QVERIFY(!cloudPictures()->isFlashing());
    QVERIFY(cloudAlbums()->isFlashing());
    QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
    QVERIFY(!cloudAlbums()->isFlashing());
    QVERIFY(MultiHelper::PhotoLumigridSetting().value(kShownKey).toBool());
    // The deletion may need the event loop, so this waits for it.
    QTRY_VERIFY(guide.isNull());
}

// Leaving by the left button at the first step counts as shown too: a second request opens nothing
// and no row flashes.
void TestBeginnerGuidePrompt::shownOnceNeverAgain()
{
    QMetaObject::invokeMethod(m_pane, "tryToShowBeginnerGuide");
    QList<PBeginnerGuideTip *> guides = openGuides();
    QCOMPARE(guides.size(), 1);
    QPointer<PBeginnerGuideTip> guide = guides.first();
    QTest::mouseClick(guide->leftButton(), Qt::LeftButton);
    QTRY_VERIFY(guide.isNull());

    QMetaObject::invokeMethod(m_pane, "tryToShowBeginnerGuide");
    QVERIFY(openGuides().isEmpty());
    QVERIFY(!cloudPictures()->isFlashing());
}

// A refused request must leave no trace, neither a collected event nor the stored key, so that the
// guide can still come later.
void TestBeginnerGuidePrompt::hiddenWindowGetsNoGuide()
{
    m_window->window.hide();
    QMetaObject::invokeMethod(m_pane, "tryToShowBeginnerGuide");
    QVERIFY(openGuides().isEmpty());
    QVERIFY(m_collector.events.isEmpty());

    // Shown again, the guide comes: nothing was recorded.
    m_window->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->window));
    QMetaObject::invokeMethod(m_pane, "tryToShowBeginnerGuide");
    QCOMPARE(openGuides().size(), 1);
}

QTEST_MAIN(TestBeginnerGuidePrompt)
#include "tst_beginnerguideprompt.moc"
