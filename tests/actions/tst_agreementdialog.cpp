/*
 * Drives the user agreement dialog through page loads, address changes, consent replies and its
 * two ways of closing, without a browser or a network. Each test makes its own dialog over a
 * shared consent fake and web view factory, then emits the signals a real browser or service would
 * send. The signals are emitted in the order of real use: page loaded, agree clicked, reply
 * received, agreement state changed. Usage events land in the shared collector and hints in
 * m_hints, and init() empties both before each test.
 */
#include "actions/dialogs/AgreementConsent.h"
#include "actions/dialogs/PUserAgreementDlg.h"
#include "foundation/network/ServiceUrls.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PLoadingWidget.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

class FakeConsent : public AgreementConsent
{
public:
    // The id given to the next request. The dialog is expected to react only to a reply carrying
    // the same one; an empty id stands for a request that was not sent.
    QString nextTag = QStringLiteral("agree-1");
    int requests = 0;
    bool valid = false;

    QString requestAlbumAgreeAdd() override
    {
        ++requests;
        return nextTag;
    }
    bool isAgreementValid() const override { return valid; }

    // Each reply is marked successful, so the tag is the one thing that differs between cases.
    void reply(const QString &tag)
    {
        HttpRespBaseInfo info;
        info.success = true;
        info.reqId = tag;
        emit albumAgreeAdd(info);
    }
};

// Finds a button by its "qtspyName" property rather than its text, so a changed label does not
// matter. It gives null when no button carries the name, so the spelling must match what the
// dialog sets.
QPushButton *button(QWidget *dialog, const char *spyName)
{
    for (QPushButton *child : dialog->findChildren<QPushButton *>()) {
        if (child->property("qtspyName").toString() == QLatin1String(spyName))
            return child;
    }
    return nullptr;
}

QPushButton *agreeButton(QWidget *dialog)
{
    return button(dialog, "PUserAgreementDlg_OkBtn");
}

QString agreementUrl()
{
    return cloudPicAgreementUrl();
}

} // namespace

class TestAgreementDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startsOnTheAgreementWhileWaiting();
    void pageLoads_data();
    void pageLoads();
    void backButtonFollowsTheAddress_data();
    void backButtonFollowsTheAddress();
    void consentReplies_data();
    void consentReplies();
    void agreeThroughTheShownPage();
    void disagreeHints_data();
    void disagreeHints();

private:
    std::unique_ptr<PUserAgreementDlg> makeDialog();
    // The newest container belongs to the dialog made last, so call this only after makeDialog().
    // init() does not empty the factory, which is why the last entry is taken and not the first.
    FakeWebViewContainer *container() const { return m_views.containers.constLast(); }
    QStringList postedEvents() const;

    // Members are destroyed in reverse order, so the order here matters: m_services goes before
    // the shell and collector it was built from, and m_settings before the store it refers to.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    FakeShell m_shell;
    RecordingCollector m_collector;
    std::unique_ptr<ScopedHelperServices> m_services;
    FakeConsent m_consent;
    FakeWebViewContainerFactory m_views;
    QStringList m_hints;
};

void TestAgreementDialog::initTestCase()
{
    // A fixed scale makes the 540 x 580 size check independent of the screen the tests run on.
    setDpiScaleFactorOverride(1.0);
    m_settings = std::make_unique<PSettings>(m_store);
    m_shell.settingsObject = m_settings.get();
    HelperServices services;
    services.shell = &m_shell;
    services.collector = &m_collector;
    m_services = std::make_unique<ScopedHelperServices>(services);
}

// One test object serves every test and data row, so the consent fake goes back to its starting
// values here; otherwise request counts would add up across rows.
void TestAgreementDialog::init()
{
    m_collector.events.clear();
    m_hints.clear();
    m_consent.nextTag = QStringLiteral("agree-1");
    m_consent.requests = 0;
    m_consent.valid = false;
}

std::unique_ptr<PUserAgreementDlg> TestAgreementDialog::makeDialog()
{
    return std::make_unique<PUserAgreementDlg>(
        m_consent, m_views, [this](const QString &hint) { m_hints << hint; }, nullptr);
}

// Puts each event on one line as name, action and button. An event without a button leaves a
// trailing space, which is why the show event is expected as "pcview_album_agreement show "
// further down.
QStringList TestAgreementDialog::postedEvents() const
{
    QStringList events;
    for (const PostedEvent &event : m_collector.events)
        events << event.name + QLatin1Char(' ') + event.fields.value("action") + QLatin1Char(' ')
                + event.fields.value("button");
    return events;
}

void TestAgreementDialog::startsOnTheAgreementWhileWaiting()
{
    const auto dialog = makeDialog();
    QCOMPARE(container()->parent(), dialog.get());
    QVERIFY(!container()->options.scriptBridge);
    QCOMPARE(container()->createdWith, QUrl(agreementUrl()));
    emit container()->browserCreated();
    QCOMPARE(container()->loaded, QList<QUrl> { QUrl(agreementUrl()) });
    // A browser that is already on its way somewhere is left alone.
    emit container()->browserCreated();
    QCOMPARE(container()->loaded.size(), 1);
    // No page has finished loading yet, so there is nothing the user could agree to.
    QVERIFY(!agreeButton(dialog.get())->isEnabled());
    QCOMPARE(dialog->size(), QSize(540, 580));
}

// Agreeing takes both the agreement's address and status 200. The slash row shows that a trailing
// "/" is still the same page, and the last row has a good status on the wrong page, so neither
// condition is enough alone.
void TestAgreementDialog::pageLoads_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("agreeOn");
    QTest::newRow("agreement") << agreementUrl() << 200 << true;
    QTest::newRow("agreement with a slash") << agreementUrl() + "/" << 200 << true;
    QTest::newRow("agreement not found") << agreementUrl() << 404 << false;
    QTest::newRow("status unknown") << agreementUrl() << 0 << false;
    QTest::newRow("another page") << QStringLiteral("/policies/other") << 200 << false;
}

void TestAgreementDialog::pageLoads()
{
    QFETCH(QString, url);
    QFETCH(int, status);
    QFETCH(bool, agreeOn);
    const auto dialog = makeDialog();
    dialog->show();
    // A child widget only counts as visible when its window is shown, so the visibility checks
    // below need this wait.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The success flag follows from the status: 200 gives true, 404 and 0 give false.
    emit container()->loadFinishedWithDetail(status == 200, 1, url, status);
    QCOMPARE(agreeButton(dialog.get())->isEnabled(), agreeOn);
    QCOMPARE(container()->getWebView()->isVisible(), agreeOn);
    // The page and the loading widget take turns: whenever one is visible the other must be
    // hidden.
    QCOMPARE(dialog->findChild<PLoadingWidget *>()->isVisible(), !agreeOn);
}

void TestAgreementDialog::backButtonFollowsTheAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("backShown");
    QTest::newRow("agreement") << agreementUrl() << false;
    QTest::newRow("agreement with a slash") << agreementUrl() + "/" << false;
    QTest::newRow("followed link") << QStringLiteral("https://elsewhere.test/terms") << true;
}

void TestAgreementDialog::backButtonFollowsTheAddress()
{
    QFETCH(QString, url);
    QFETCH(bool, backShown);
    const auto dialog = makeDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    emit container()->addressChange(url);
    QPushButton *back = button(dialog.get(), "PUserAgreementDlg_GoBackBtn");
    QCOMPARE(back->isVisible(), backShown);
    // The remaining steps click the button, so they apply only to the row that shows it.
    if (!backShown)
        return;
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(container()->loaded.constLast(), QUrl(agreementUrl()));
    // Going back asks for the agreement to be loaded; the test then reports the new address
    // itself, and that has to hide the button.
    emit container()->addressChange(agreementUrl());
    QVERIFY(!back->isVisible());
}

// "agree-1" answered by "agree-1" turns the button off and on again. Answered by "agree-9" it
// stays off, since that reply belongs to another request. With an empty tag nothing is pending, so
// the button stays on throughout.
void TestAgreementDialog::consentReplies_data()
{
    QTest::addColumn<QString>("requestTag");
    QTest::addColumn<QString>("replyTag");
    QTest::addColumn<bool>("offWhilePending");
    QTest::addColumn<bool>("agreeOnAfterReply");
    QTest::newRow("own reply") << "agree-1"
                               << "agree-1" << true << true;
    QTest::newRow("another request's reply") << "agree-1"
                                             << "agree-9" << true << false;
    QTest::newRow("nothing sent") << ""
                                  << "" << false << true;
}

void TestAgreementDialog::consentReplies()
{
    QFETCH(QString, requestTag);
    QFETCH(QString, replyTag);
    QFETCH(bool, offWhilePending);
    QFETCH(bool, agreeOnAfterReply);
    m_consent.nextTag = requestTag;
    const auto dialog = makeDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The agree button only takes clicks after the agreement has loaded, so this must come before
    // the click.
    emit container()->loadFinishedWithDetail(true, 1, agreementUrl(), 200);
    QTest::mouseClick(agreeButton(dialog.get()), Qt::LeftButton);
    QCOMPARE(m_consent.requests, 1);
    QCOMPARE(agreeButton(dialog.get())->isEnabled(), !offWhilePending);
    m_consent.reply(replyTag);
    QCOMPARE(agreeButton(dialog.get())->isEnabled(), agreeOnAfterReply);
}

void TestAgreementDialog::agreeThroughTheShownPage()
{
    const auto dialog = makeDialog();
    // A plain child widget does not paint its palette's window colour by itself; with the fill on,
    // the page is a red area that can be found in the grabbed picture.
    container()->getWebView()->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    container()->getWebView()->setPalette(red);
    bool stateChangeBeforeValid = true;
    QImage shownPage;
    // exec() blocks until the dialog closes, so the user's steps are queued first and run inside
    // its event loop. The captured locals outlive the call because exec() returns in this same
    // function.
    QTimer::singleShot(0, dialog.get(), [&] {
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return;
        emit container()->loadFinishedWithDetail(true, 1, agreementUrl(), 200);
        shownPage = dialog->grab().toImage();
        QTest::mouseClick(agreeButton(dialog.get()), Qt::LeftButton);
        m_consent.reply(QStringLiteral("agree-1"));
        // The dialog waits for the album service's word, not for the reply alone.
        emit m_consent.albumAgreeStateChange();
        // Consent is not valid yet, so the dialog must still be open after this first state
        // change. Only the second signal, sent with valid set, may end exec() with 1.
        stateChangeBeforeValid = dialog->isVisible();
        m_consent.valid = true;
        emit m_consent.albumAgreeStateChange();
    });
    QCOMPARE(dialog->exec(), 1);
    QVERIFY(stateChangeBeforeValid);
    QWidget *view = container()->getWebView();
    // The picture covers the whole dialog, so the view's centre has to be converted to the
    // dialog's coordinates before the pixel is read.
    const QPoint centre = view->mapTo(dialog.get(), view->rect().center());
    QCOMPARE(shownPage.pixelColor(centre), QColor(Qt::red));
    QCOMPARE(postedEvents(),
             QStringList({ "pcview_album_agreement show ", "pcview_album_agreement click agree" }));
}

// Hints appear only for a backup. Without a source the default sentence is expected; with "Backup
// paused" as the source, that text replaces it.
void TestAgreementDialog::disagreeHints_data()
{
    QTest::addColumn<bool>("forBackup");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("hints");
    QTest::newRow("not for a backup") << false << "" << QStringList();
    QTest::newRow("backup") << true << ""
                            << QStringList { "pictures backup failed, please agree Agreement" };
    QTest::newRow("backup with its own text")
        << true << "Backup paused" << QStringList { "Backup paused" };
}

void TestAgreementDialog::disagreeHints()
{
    QFETCH(bool, forBackup);
    QFETCH(QString, source);
    QFETCH(QStringList, hints);
    const auto dialog = makeDialog();
    dialog->setForBackup(forBackup);
    dialog->setSource(source);
    QTimer::singleShot(0, dialog.get(), [&] {
        if (QTest::qWaitForWindowExposed(dialog.get()))
            QTest::mouseClick(button(dialog.get(), "PUserAgreementDlg_CancelBtn"), Qt::LeftButton);
    });
    QCOMPARE(dialog->exec(), 0);
    QCOMPARE(m_hints, hints);
    // Refusing must not send a consent request.
    QCOMPARE(m_consent.requests, 0);
    QCOMPARE(postedEvents().constLast(), QStringLiteral("pcview_album_agreement click disagree"));
}

QTEST_MAIN(TestAgreementDialog)
#include "tst_agreementdialog.moc"
