/*
 * Runs MultiHelper::ensureCloudAgreement against an album service on loopback and checks its
 * answer, the requests the service logged and the cloud manager's state. Each case goes through
 * askWith, which queues the user's part before entering the gate, since the gate returns only
 * after the dialog is decided. The services, the signed-in user and the cloud manager are built
 * once and shared by all cases. Qt Test runs the slots in declaration order, and the agreeing case
 * has to stay last: it leaves the consent in place, while the two before it expect a dialog and no
 * agreement.
 */
#include "account/login/PLoginManager.h"
#include "actions/dialogs/PUserAgreementDlg.h"
#include "app/application/CloudAgreementConsent.h"
#include "app/application/PhotoAlbumDialogs.h"
#include "cloud/manager/PvCloudMgr.h"
#include "cloud/manager/UserAgreement.h"
#include "foundation/network/ServiceUrls.h"
#include "foundation/settings/AlbumPrompts.h"
#include "foundation/settings/PSettings.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/suite/DpiScale.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

constexpr int kWaitMs = ServicePeer::kWaitMs;
const QString kAgreePath = QStringLiteral("/cloud-album/api/v1/agree/add");

// Ann as the album service numbers her: her consent is stored under that number.
class NumberedUser : public SignedInUser
{
public:
    using SignedInUser::SignedInUser;
    // The last case looks the stored consent up under this same value, so the two have to change
    // together.
    QString userId() const override { return QStringLiteral("1"); }
};

// Hidden dialogs are passed over, so one that was closed but not yet deleted doesn't count as
// open. Null when none is visible, which lets askWith poll it.
PUserAgreementDlg *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<PUserAgreementDlg *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Matches on the qtspyName property rather than the label, so translated texts don't matter. The
// search covers nested children; null when no button carries the name.
QPushButton *button(QWidget *dialog, const char *spyName)
{
    for (QPushButton *child : dialog->findChildren<QPushButton *>()) {
        if (child->property("qtspyName").toString() == QLatin1String(spyName))
            return child;
    }
    return nullptr;
}

} // namespace

// The consent gate as the program runs it: the album dialogs make the agreement dialog over the
// cloud manager on its own thread, which talks to the album service on loopback; the test plays
// the web engine.
class TestAgreementConsent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void disagreeRecordsNothing();
    void aFailedConsentLetsTheUserTryAgain();
    void agreeRecordsConsentOnTheAlbumService();

private:
    int consentRequests();
    // Runs the consent gate; while the dialog is open, steps run on it once its agreement page
    // has loaded.
    bool askWith(const std::function<void(PUserAgreementDlg &)> &steps);

    CloudServices m_services;
    std::unique_ptr<NumberedUser> m_user;
    QThread m_cloudThread;
    // A plain pointer, because the object lives on m_cloudThread and is deleted there through
    // deleteLater.
    PvCloudMgr *m_cloud = nullptr;
    std::unique_ptr<CloudAgreementConsent> m_consent;
    FakeWebViewContainerFactory m_webViews;
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    PLoginManager m_loginManager { nullptr, QString(), [] { return nullptr; } };
    FakeShell m_shell;
    RecordingCollector m_collector;
    // Filled by the callback handed to PhotoAlbumDialogs and emptied before each case.
    QStringList m_hints;
    std::unique_ptr<PhotoAlbumDialogs> m_dialogs;
    std::unique_ptr<ScopedHelperServices> m_helpers;
};

void TestAgreementConsent::initTestCase()
{
    setDpiScaleFactorOverride(1.0);
    QVERIFY(m_services.start());
    QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
    m_user = std::make_unique<NumberedUser>(m_services);
    QVERIFY(m_user->signIn());
    m_cloud = new PvCloudMgr(*m_user);
    m_cloudThread.start();
    // The move has to be made from the thread the object currently belongs to, which is this one.
    // Its queued calls run on m_cloudThread afterwards.
    m_cloud->moveToThread(&m_cloudThread);
    m_consent = std::make_unique<CloudAgreementConsent>(*m_cloud);

    m_settings = std::make_unique<PSettings>(m_store);
    m_shell.settingsObject = m_settings.get();
    m_dialogs = std::make_unique<PhotoAlbumDialogs>(
        PhotoAlbumDialogs::Services { m_loginManager, m_shell, *m_consent, m_webViews,
                                      [this](const QString &text) { m_hints << text; } });
    // These are raw pointers to objects the fixture owns, so m_helpers has to go before any of
    // them.
    HelperServices services;
    services.shell = &m_shell;
    services.login = m_user.get();
    services.cloud = m_cloud;
    services.dialogs = m_dialogs.get();
    services.collector = &m_collector;
    m_helpers = std::make_unique<ScopedHelperServices>(services);
}

void TestAgreementConsent::init()
{
    m_hints.clear();
    QVERIFY(m_services.album().command(QStringLiteral("clear")));
}

void TestAgreementConsent::cleanup()
{
    // A dialog left open by a failed step would block the next case.
    if (PUserAgreementDlg *dialog = openDialog())
        dialog->reject();
}

void TestAgreementConsent::cleanupTestCase()
{
    // Taken down in reverse order of building: the helpers point to the dialogs, the dialogs refer
    // to the consent, and the consent refers to the cloud manager.
    m_helpers.reset();
    m_dialogs.reset();
    m_consent.reset();
    // Posted before quit, so the manager is destroyed on its own thread. The wait then makes sure
    // the thread has ended before m_user, which the manager was built on, is freed.
    m_cloud->deleteLater();
    m_cloudThread.quit();
    m_cloudThread.wait();
    m_user.reset();
}

int TestAgreementConsent::consentRequests()
{
    int count = 0;
    // Matching by prefix also counts a target with a query string. Refused requests count too, as
    // the failing case relies on.
    for (const QJsonObject &entry : CloudServices::requestLog(m_services.album()))
        count += entry.value("target").toString().startsWith(kAgreePath) ? 1 : 0;
    return count;
}

bool TestAgreementConsent::askWith(const std::function<void(PUserAgreementDlg &)> &steps)
{
    // The gate blocks this function, so the steps are queued first and run from the event loop the
    // open dialog keeps turning.
    QTimer::singleShot(0, [&] {
        PUserAgreementDlg *dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = openDialog()) != nullptr; }, kWaitMs)
            || !QTest::qWaitForWindowExposed(dialog))
            return;
        // The factory's list spans all cases; the newest container belongs to the dialog just
        // opened.
        FakeWebViewContainer *view = m_webViews.containers.constLast();
        emit view->loadFinishedWithDetail(true, 1, cloudPicAgreementUrl(), 200);
        steps(*dialog);
    });
    return MultiHelper::ensureCloudAgreement(true, false, QString());
}

void TestAgreementConsent::disagreeRecordsNothing()
{
    // Cases compare against a count taken at their start, so earlier entries in the log can't
    // affect the result.
    const int before = consentRequests();
    const bool agreed = askWith([](PUserAgreementDlg &dialog) {
        QTest::mouseClick(button(&dialog, "PUserAgreementDlg_CancelBtn"), Qt::LeftButton);
    });
    QVERIFY(!agreed);
    QCOMPARE(consentRequests(), before);
    QVERIFY(!m_cloud->userAgreementState().agreed);
    QVERIFY(m_hints.isEmpty());
}

// The album service's refusal comes back under the request's tag: Agree is on again and the
// dialog stays until the user decides.
void TestAgreementConsent::aFailedConsentLetsTheUserTryAgain()
{
    QVERIFY(m_services.album().command(QStringLiteral("status ") + kAgreePath + " 500"));
    const int before = consentRequests();
    bool enabledAgain = false;
    bool stillOpen = false;
    const bool agreed = askWith([&](PUserAgreementDlg &dialog) {
        QPushButton *agree = button(&dialog, "PUserAgreementDlg_OkBtn");
        QTest::mouseClick(agree, Qt::LeftButton);
        // The refused request is logged as well: with 0 before, the wait ends at 1. If it never
        // arrives, rejecting the dialog lets the gate return and the case fail on enabledAgain.
        if (!QTest::qWaitFor([&] { return consentRequests() == before + 1; }, kWaitMs))
            return dialog.reject();
        enabledAgain = QTest::qWaitFor([&] { return agree->isEnabled(); }, kWaitMs);
        // Read before Cancel is clicked, since that click closes the dialog.
        stillOpen = dialog.isVisible();
        QTest::mouseClick(button(&dialog, "PUserAgreementDlg_CancelBtn"), Qt::LeftButton);
    });
    QVERIFY(!agreed);
    QVERIFY(enabledAgain);
    QVERIFY(stillOpen);
    QVERIFY(!m_cloud->userAgreementState().agreed);
}

void TestAgreementConsent::agreeRecordsConsentOnTheAlbumService()
{
    const int before = consentRequests();
    bool agreeWasOn = false;
    const bool agreed = askWith([&](PUserAgreementDlg &dialog) {
        QPushButton *agree = button(&dialog, "PUserAgreementDlg_OkBtn");
        agreeWasOn = agree->isEnabled();
        QTest::mouseClick(agree, Qt::LeftButton);
    });
    QVERIFY(agreeWasOn);
    QVERIFY(agreed);
    // One click makes exactly one request: with 0 before, the log holds 1.
    QCOMPARE(consentRequests(), before + 1);
    QVERIFY(UserAgreement::isUserAgreementAccepted(QStringLiteral("1"),
                                                   UserAgreement::albumAgreementVersion()));
    // The gate passes from now on without asking.
    QVERIFY(MultiHelper::ensureCloudAgreement(true, false, QString()));
    QVERIFY(!openDialog());
}

int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    // Declared after the application, so its widgets and thread object are destroyed while the
    // application still exists.
    TestAgreementConsent test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_agreementconsent.moc"
