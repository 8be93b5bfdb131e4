/*
 * Shows a web page with the agreement and waits for the consent service to confirm the user's
 * answer. The page loads behind a waiting page, and its successful load brings it to the front and
 * turns Agree on. Agree only sends a request and remembers its tag; the matching reply frees the
 * button again, while a separate state signal closes the dialog. Disagree closes it at once, after
 * a hint if the consent was wanted for a backup. The widgets and the pending tag that these slots
 * share are kept in Data.
 */
#include "actions/dialogs/PUserAgreementDlg.h"

#include "actions/dialogs/AgreementConsent.h"
#include "foundation/network/ServiceUrls.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/web/WebViewContainer.h"
#include "platform/suite/web/WebViewContainerFactory.h"
#include "skin/application/SkinWidgetHandle.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/PLoadingWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 580;
constexpr int kTitleFontPixelSize = 20;
constexpr int kButtonFontPixelSize = 14;
constexpr int kBackButtonSize = 20;
constexpr int kTitleHeight = 26;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 32;
constexpr double kCornerRadius = 4;
// These are positions in pageStack, so buildPageStack has to insert the two pages in this order.
constexpr int kWaitingPage = 0;
constexpr int kWebPage = 1;

void reportAgreementEvent(const QString &action, const QString &button)
{
    std::map<std::wstring, std::wstring> fields { { L"action", action.toStdWString() },
                                                  { L"button", button.toStdWString() } };
    MultiHelper::fillCommonTelemetryFields(L"pcview_album_agreement", fields);
}

// Makes two spellings of an address comparable by dropping a trailing slash: "/terms/" and
// "/terms" come out equal. A query or fragment still counts, so "/terms?x=1" is a different page.
QString normalised(const QString &url)
{
    return QUrl(url).url(QUrl::StripTrailingSlash);
}

bool isAgreementPage(const QString &url)
{
    return normalised(url) == normalised(cloudPicAgreementUrl());
}

void setSpyName(QWidget *widget, const char *name)
{
    widget->setProperty("qtspyName", QString::fromLatin1(name));
}

OpacityPushButton *makeButton(const QString &text, const char *option, const QFont &font,
                              const char *spyName, QWidget *parent)
{
    auto *button = new OpacityPushButton(text, parent);
    button->setSkinOption(option);
    button->setFixedSize(dpiScaled(kButtonWidth), dpiScaled(kButtonHeight));
    button->setFont(font);
    button->setStyleMetrics(dpiScaled(kCornerRadius), dpiScaled(kCornerRadius));
    setSpyName(button, spyName);
    return button;
}

} // namespace

// Ties the skin registration to the dialog's lifetime: made in the constructor, undone in the
// destructor. The raw pointers do not own what they point to, and they stay null until
// buildWidgets has reached the widget concerned.
struct PUserAgreementDlg::Data
{
    explicit Data(QWidget *dialog) { registerSkinWidget(skin, dialog); }
    ~Data() { unregisterSkinWidget(skin); }

    bool forBackup = false;
    QString pendingTag;
    SkinWidgetHandle skin;
    WebViewContainer *container = nullptr;
    QStackedLayout *pageStack = nullptr;
    OpacityPushButton *agreeButton = nullptr;
    KSvgPushButton *backButton = nullptr;
};

PUserAgreementDlg::PUserAgreementDlg(AgreementConsent &consent, WebViewContainerFactory &webViews,
                                     std::function<void(const QString &)> showBackupHint,
                                     QWidget *parent)
    : PvBaseDialog(parent)
    , m_consent(consent)
    , m_showBackupHint(std::move(showBackupHint))
    , d(std::make_unique<Data>(this))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    buildWidgets(webViews);
    // Connected after buildWidgets, because onAlbumAgreeAdd uses the Agree button without a null
    // check. The consent object is held by reference and must outlive the dialog.
    connect(&m_consent, &AgreementConsent::albumAgreeStateChange, this,
            &PUserAgreementDlg::onAlbumAgreeStateChange);
    connect(&m_consent, &AgreementConsent::albumAgreeAdd, this,
            &PUserAgreementDlg::onAlbumAgreeAdd);
}

// Defined here, where Data is a complete type, as the unique_ptr needs that to delete it.
PUserAgreementDlg::~PUserAgreementDlg() = default;

void PUserAgreementDlg::buildWidgets(WebViewContainerFactory &webViews)
{
    setFixedSize(dpiScaled(kWidth), dpiScaled(kHeight));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(dpiScaled(12), dpiScaled(20), dpiScaled(8), dpiScaled(20));
    layout->setSpacing(0);
    layout->addLayout(buildTitleRow());
    layout->addSpacing(dpiScaled(16));
    // The page gets the height the fixed rows leave: at a scale of 1, 580 - (20 + 26 + 16 + 20 +
    // 32 + 20) = 446.
    buildPageStack(layout, webViews);
    layout->addSpacing(dpiScaled(20));
    layout->addLayout(buildButtonRow());
}

QLayout *PUserAgreementDlg::buildTitleRow()
{
    QFont titleFont;
    titleFont.setPixelSize(dpiScaled(kTitleFontPixelSize));
    auto *backArea = new QWidget(this);
    setSpyName(backArea, "PUserAgreementDlg_GoBackWidget");
    const QSize backSize(dpiScaled(kBackButtonSize), dpiScaled(kBackButtonSize));
    d->backButton = new KSvgPushButton("lumigrid/goback", backSize, 0, backArea);
    d->backButton->setFocusPolicy(Qt::NoFocus);
    d->backButton->setFixedSize(backSize);
    d->backButton->setCursor(Qt::PointingHandCursor);
    d->backButton->setSkinOption("ComboBoxBtn");
    d->backButton->setStyleMetrics(dpiScaled(kCornerRadius), dpiScaled(kCornerRadius));
    d->backButton->hide();
    setSpyName(d->backButton, "PUserAgreementDlg_GoBackBtn");
    connect(d->backButton, &QPushButton::clicked, this, &PUserAgreementDlg::onWebPageGoBack);
    // The area keeps its size while the button in it is hidden, so the title does not jump when
    // the button appears. The equal spacing at the right end of the row balances it and keeps the
    // title centred.
    backArea->setFixedSize(backSize);

    auto *title = new QLabel(tr("\"Ovra Album\" Service Agreement and Data Storage Rules"), this);
    setSpyName(title, "PUserAgreementDlg_TitleLabel");
    title->setFixedHeight(dpiScaled(kTitleHeight));
    title->setAlignment(Qt::AlignLeft);
    title->setFont(titleFont);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(backArea);
    row->addWidget(title, 0, Qt::AlignCenter);
    row->addSpacing(backSize.width());
    return row;
}

void PUserAgreementDlg::buildPageStack(QLayout *mainLayout, WebViewContainerFactory &webViews)
{
    auto *waiting = new QWidget(this);
    setSpyName(waiting, "PUserAgreementDlg_WaitingViewWidget");
    auto *waitingLayout = new QHBoxLayout(waiting);
    waitingLayout->addWidget(new PLoadingWidget(this, QString(), true), 0, Qt::AlignCenter);
    waitingLayout->addSpacing(dpiScaled(4));

    auto *holder = new QWidget(this);
    setSpyName(holder, "PUserAgreementDlg_WebViewContainerWidget");
    auto *holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    // The agreement is a page of the account service only: it gets no script bridge.
    WebViewOptions options;
    options.name = QStringLiteral("ovraphoto_album_useragreement");
    d->container = webViews.createContainer(this, options);
    // Connected before createBrowser is called, so that a signal sent during that call is not
    // missed.
    connectContainer();
    QWidget *view = d->container->getWebView();
    view->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(view);

    d->pageStack = new QStackedLayout;
    d->pageStack->insertWidget(kWaitingPage, waiting);
    d->pageStack->insertWidget(kWebPage, holder);
    d->container->createBrowser(QUrl(cloudPicAgreementUrl()));
    d->pageStack->setCurrentIndex(kWaitingPage);
    // QLayout itself has no addLayout; the cast holds because buildWidgets passes its QVBoxLayout.
    static_cast<QBoxLayout *>(mainLayout)->addLayout(d->pageStack);
}

void PUserAgreementDlg::connectContainer()
{
    connect(d->container, &WebViewContainer::browserCreated, this,
            &PUserAgreementDlg::onBrowserCreated);
    connect(d->container, &WebViewContainer::loadFinishedWithDetail, this,
            &PUserAgreementDlg::onLoadFinishedWithDetail);
    connect(d->container, &WebViewContainer::loadFinished, this,
            &PUserAgreementDlg::onLoadedFinished);
    connect(d->container, &WebViewContainer::addressChange, this,
            &PUserAgreementDlg::onWebAddressChange);
}

QLayout *PUserAgreementDlg::buildButtonRow()
{
    QFont font;
    font.setPixelSize(dpiScaled(kButtonFontPixelSize));
    d->agreeButton
        = makeButton(tr("Agree"), "PvSaveAsTipsRightBtn", font, "PUserAgreementDlg_OkBtn", this);
    OpacityPushButton *disagree = makeButton(tr("Disagree"), "PvSaveAsTipsLeftBtn", font,
                                             "PUserAgreementDlg_CancelBtn", this);
    // Stays off until onLoadFinishedWithDetail has seen the agreement load, so nobody can agree to
    // a page that never appeared.
    d->agreeButton->setEnabled(false);
    connect(d->agreeButton, &QPushButton::clicked, this, &PUserAgreementDlg::onOkClicked);
    connect(disagree, &QPushButton::clicked, this, &PUserAgreementDlg::onCancelClicked);

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(d->agreeButton);
    row->addSpacing(dpiScaled(12));
    row->addWidget(disagree);
    row->addSpacing(dpiScaled(16));
    return row;
}

void PUserAgreementDlg::setForBackup(bool forBackup)
{
    d->forBackup = forBackup;
}

// The text is the hint shown after Disagree in the backup case; left empty, a default hint is
// used. It has to be set before the user answers.
void PUserAgreementDlg::setSource(const QString &text)
{
    m_source = text;
}

void PUserAgreementDlg::showEvent(QShowEvent *event)
{
    reportAgreementEvent(QStringLiteral("show"), QString());
    PvBaseDialog::showEvent(event);
}

void PUserAgreementDlg::onWebPageGoBack()
{
    // Loads the agreement afresh instead of stepping back in the history, so one press is enough
    // however many links were followed.
    if (d->container)
        d->container->loadURL(QUrl(cloudPicAgreementUrl()));
}

void PUserAgreementDlg::onWebAddressChange(const QString &url)
{
    // The browser is started before buildButtonRow runs, so an address change during construction
    // could find no Agree button yet.
    if (d->container && d->backButton && d->agreeButton)
        d->backButton->setVisible(!isAgreementPage(url));
}

void PUserAgreementDlg::onOkClicked()
{
    reportAgreementEvent(QStringLiteral("click"), QStringLiteral("agree"));
    // The dialog stays open here, as consent counts only once the service confirms it. A tag means
    // a request is under way, and the button goes off to prevent a second one; an empty tag means
    // there is no reply to wait for, so the button stays on.
    d->pendingTag = m_consent.requestAlbumAgreeAdd();
    if (!d->pendingTag.isEmpty())
        d->agreeButton->setEnabled(false);
}

void PUserAgreementDlg::onCancelClicked()
{
    reportAgreementEvent(QStringLiteral("click"), QStringLiteral("disagree"));
    // The callback is tested because calling an empty std::function throws. The hint is given
    // before reject() ends the dialog.
    if (d->forBackup && m_showBackupHint)
        m_showBackupHint(m_source.isEmpty() ? tr("pictures backup failed, please agree Agreement")
                                            : m_source);
    reject();
}

void PUserAgreementDlg::onBrowserCreated()
{
    // Starts the load again if the new browser still stands on the blank page; otherwise the load
    // begun by createBrowser is left alone.
    if (d->container && d->container->getMainFrameNavigateUrl().toString() == "about:blank")
        d->container->loadURL(QUrl(cloudPicAgreementUrl()));
}

// Does nothing with the bare success flag: showing the page depends on its address and HTTP
// status, which onLoadFinishedWithDetail receives.
void PUserAgreementDlg::onLoadedFinished(bool)
{
}

void PUserAgreementDlg::onLoadFinishedWithDetail(bool, qint64, const QString &url, int httpStatus)
{
    // Both conditions are needed: a linked page may load with 200, and the agreement's own address
    // may answer with an error such as 404. In either case the stack and the button stay as they
    // are.
    if (httpStatus != 200 || !isAgreementPage(url))
        return;
    d->pageStack->setCurrentIndex(kWebPage);
    d->agreeButton->setEnabled(true);
}

void PUserAgreementDlg::onAlbumAgreeStateChange()
{
    // The signal carries no outcome, so the consent object is asked. A change made elsewhere also
    // closes the dialog if it leaves the consent valid; a hidden dialog is left alone.
    if (isVisible() && m_consent.isAgreementValid())
        accept();
}

void PUserAgreementDlg::onAlbumAgreeAdd(const HttpRespBaseInfo &info)
{
    // Replies to other requests arrive here too and are told apart by their id: with "a7" pending,
    // a reply for "a6" is ignored. The check for an empty tag keeps a reply without an id from
    // matching when nothing is pending.
    if (d->pendingTag.isEmpty() || info.reqId != d->pendingTag)
        return;
    d->pendingTag.clear();
    // Turned on whatever the reply says, so a failed request can be repeated; success closes the
    // dialog through onAlbumAgreeStateChange.
    d->agreeButton->setEnabled(true);
}
