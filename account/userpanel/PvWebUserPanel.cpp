/*
 * Runs the drop-down window around a web view, with all state in Data. Construction stacks a
 * loading label, requests two remote configurations and queues the browser's creation; the page is
 * loaded by whichever comes second, the browser being ready or the panel being shown. A finished
 * load then brings the web view or the label to the front. Values for the page are pushed as
 * script assignments, which wait until browserCreated is set. While shown, a short timer keeps
 * checking the pointer; a hide starts the destroy timer, and the next showPanel() stops it.
 */
#include "account/userpanel/PvWebUserPanel.h"

#include "account/usage/PhotoUsageEvents.h"
#include "account/userpanel/AccountScriptApi.h"
#include "account/userpanel/PvUserPanelSettings.h"
#include "account/userpanel/PvWebUserPanelHandler.h"
#include "account/userpanel/PvWebUserPanelServices.h"
#include "account/userpanel/PvWebUserPanelShadowWidget.h"
#include "foundation/core/LogFacade.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KPrivilegeResource.h"
#include "platform/suite/web/KxWebViewJSContext.h"
#include "platform/suite/web/WebViewContainer.h"
#include "platform/suite/web/WebViewContainerFactory.h"
#include "skin/application/KEvent.h"
#include "skin/application/SkinWidgetHandle.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/SkinIcons.h"

#include <QCursor>
#include <QJsonDocument>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const kModule = "photo_userpanel";
const QString kConfigPosition = QStringLiteral("photo_userpanel");
const QString kPanelObjectName = QStringLiteral("photo.userpanel");
constexpr int kPanelWidth = 370;
constexpr int kHeightWithBanner = 490;
constexpr int kHeightWithoutBanner = 406;
constexpr int kCheckMouseMs = 100;
constexpr int kSmallestPageSide = 10;
// The page asks for its size with the shadow's margins counted in.
constexpr int kPageFrame = 10;

// The message is passed as an argument of "%s", so a percent sign in it is not read as a format.
void logPanel(const char *function, const char *message)
{
    logWriteFmt(3, "", 0, function, kModule, "%s", message, kLogEnd);
}

QString indented(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson());
}

const QJsonObject kOkPayload { { QStringLiteral("callstatus"), QStringLiteral("ok") },
                               { QStringLiteral("source"), QString() } };

} // namespace

// Both codes serve as request codes, as keys of pendingConfigs and as part of the script variable
// names the page sees, so changing one changes all three.
const QString PvWebUserPanel::kConfigCode = QStringLiteral("phupanel01");
const QString PvWebUserPanel::kBannerCode = QStringLiteral("phupbn01");

// The panel deletes this struct itself, while the widgets and timers made here belong to Qt
// parents and are not deleted by it.
struct PvWebUserPanel::Data
{
    Data(PvWebUserPanel *panel, const PvWebUserPanelServices &panelServices)
        : q(panel)
        , services(panelServices)
        , destroyTimer(new QTimer(panel))
    {
        destroyTimer->setObjectName(QStringLiteral("userPanelDestroyTimer"));
        destroyTimer->setSingleShot(true);
    }

    void init();
    void changeSizeWithBanner(bool bannerShown);
    WebViewContainer *webContainer();
    QWidget *webView() const { return container ? container->getWebView() : nullptr; }
    // True only while the web view is in front, so it also tells that a load has succeeded.
    // Callers use it to decide whether there is a page worth refreshing or notifying.
    bool isBrowserPageCurrent() const
    {
        return pageStack && webView() && pageStack->currentWidget() == webView();
    }
    void reloadUrl();
    bool gotoLoadingPage();
    void gotoBrowserPage();
    void applySkin();
    QString getValueByJsApiMethod(const QString &method);
    void reInjectUserInfoJsObject();
    void requestAugurConfigs();
    void injectAugurConfigs();
    void sendPageEvent(const QString &name, const QJsonObject &payload);
    void hide();
    void startCheckMouseTimer();
    void stopCheckMouseTimer();
    void checkMouse();
    QWidget *mainWindow() const { return services.mainWindow ? services.mainWindow() : nullptr; }

    PvWebUserPanel *q;
    const PvWebUserPanelServices &services;
    bool initialised = false;
    // Null until webContainer() has run. Code that runs scripts relies on browserCreated instead
    // of testing this, because that flag is set from the container's own signal.
    WebViewContainer *container = nullptr;
    QStackedLayout *pageStack = nullptr;
    QLabel *loadingLabel = nullptr;
    PvWebUserPanelShadowWidget *shadow = nullptr;
    QPointer<QWidget> anchor;
    QTimer *checkMouseTimer = nullptr;
    QTimer *destroyTimer;
    // Starts true so that the first show loads the page. reloadUrl() clears it when the load is
    // requested, and a failed load with an address sets it again for the next show.
    bool needReload = true;
    bool browserCreated = false;
    QPointer<PvWebUserPanelHandler> handler;
    QPointer<AccountScriptApi> accountObject;
    // Answers by resource code that arrived before the browser existed; injectAugurConfigs()
    // empties it once they can be handed over.
    QMap<QString, QJsonObject> pendingConfigs;
    SkinWidgetHandle skinHandle;
};

PvWebUserPanel::PvWebUserPanel(const PvWebUserPanelServices &services, QWidget *parent)
    : QWidget(parent)
    , d(new Data(this, services))
{
    d->init();
    // This turns the close() in onDestroyTimerTimeout() into the deletion of the panel; without it
    // the closed panel would stay in memory.
    setAttribute(Qt::WA_DeleteOnClose);
    registerSkinWidget(d->skinHandle, this);
    // Hidden until shown, also below a hidden button, whose tip shows only a hidden panel.
    hide();
}

PvWebUserPanel::~PvWebUserPanel()
{
    // The handle lives in Data, so it has to be unregistered before Data is deleted.
    unregisterSkinWidget(d->skinHandle);
    logPanel("PvWebUserPanel::~PvWebUserPanel", "PvWebUserPanel::~PvWebUserPanel");
    delete d;
}

void PvWebUserPanel::Data::init()
{
    if (initialised)
        return;
    initialised = true;
    logPanel("PvWebUserPanel::Data::init", "PvWebUserPanel::init");
    // The filter is how the panel learns that the main window lost its activation; see
    // eventFilter().
    if (QWidget *window = mainWindow())
        window->installEventFilter(q);
    auto *layout = new QVBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    pageStack = new QStackedLayout;
    pageStack->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pageStack, 0);
    // Until the banner's configuration is answered, the panel takes the taller size.
    changeSizeWithBanner(true);
    shadow = new PvWebUserPanelShadowWidget(q);
    // The label must exist before applySkin() below, which colours it only if it is there.
    gotoLoadingPage();
    requestAugurConfigs();
    applySkin();
    // Queued, so the constructor returns first and the browser is created from the event loop.
    QMetaObject::invokeMethod(q, &PvWebUserPanel::createWebBrowser, Qt::QueuedConnection);
    connect(destroyTimer, &QTimer::timeout, q, &PvWebUserPanel::onDestroyTimerTimeout);
}

// Before scaling this gives 370 x 490 with the banner and 370 x 406 without it. The size is fixed,
// so a later call, or a size the page asks for, replaces it.
void PvWebUserPanel::Data::changeSizeWithBanner(bool bannerShown)
{
    logWriteFmt(3, "", 0, "PvWebUserPanel::Data::changeSizeWithBanner", kModule,
                "PvWebUserPanel::changeSizeWithBanner bBannerShow=%d", bannerShown ? 1 : 0,
                kLogEnd);
    q->setFixedSize(dpiScaled(kPanelWidth),
                    dpiScaled(bannerShown ? kHeightWithBanner : kHeightWithoutBanner));
}

// Creates the container on the first call and returns the same one afterwards. The two script
// objects are registered and the signals connected here, before createBrowser() is called, so the
// connections are in place when the browser reports itself.
WebViewContainer *PvWebUserPanel::Data::webContainer()
{
    if (container)
        return container;
    WebViewOptions options;
    options.name = QStringLiteral("photo");
    options.scriptBridge = true;
    // The bridge answers the panel's own page only: its origin, or for a local page that file.
    options.trustedOrigin
        = services.settings.url().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    // The address comes from the settings' stored url(), so this origin and the address
    // reloadUrl() loads later cannot drift apart.
    if (!options.trustedOrigin.isLocalFile())
        options.trustedOrigin = options.trustedOrigin.adjusted(QUrl::RemovePath);
    container = services.webViews.createContainer(q, options);
    // The view may not exist at this point; onBrowserCreated() then adds it to the stack.
    if (QWidget *view = container->getWebView()) {
        pageStack->addWidget(view);
        view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    handler = new PvWebUserPanelHandler(services.page, container);
    connect(handler, &PvWebUserPanelHandler::panelNewSize, q, &PvWebUserPanel::onSizeChange);
    container->registerScriptObject(kPanelObjectName, handler);
    accountObject = new AccountScriptApi(services.accountSdk, container, container);
    container->registerScriptObject(AccountScriptApi::kName, accountObject);
    connect(container, &WebViewContainer::browserCreated, q, &PvWebUserPanel::onBrowserCreated);
    connect(container, &WebViewContainer::addressChange, q, &PvWebUserPanel::onLoadStart);
    connect(container, &WebViewContainer::loadFinished, q, &PvWebUserPanel::onLoadedFinished);
    return container;
}

void PvWebUserPanel::createWebBrowser()
{
    // The empty address creates the browser without the panel's page, which is loaded only when
    // the panel is visible.
    d->webContainer()->createBrowser(QUrl());
}

void PvWebUserPanel::onBrowserCreated()
{
    // From here on scripts can be run; until then the inject methods return without doing
    // anything.
    d->browserCreated = true;
    if (!d->pageStack)
        return;
    logPanel("PvWebUserPanel::onBrowserCreated", "PvWebUserPanel::onBrowserCreated");
    QWidget *view = d->webView();
    // webContainer() may have added the view already, and the index check keeps it from being
    // added twice.
    if (view && d->pageStack->indexOf(view) < 0)
        d->pageStack->addWidget(view);
    // A panel shown before the browser was ready skipped its load in showPanel(), so it is made up
    // for here. A hidden one leaves needReload set, and its next show loads the page.
    if (isVisible())
        d->reloadUrl();
}

void PvWebUserPanel::Data::reloadUrl()
{
    injectAugurConfigs();
    reInjectUserInfoJsObject();
    const QUrl url = services.settings.url();
    logWriteFmt(3, "", 0, "PvWebUserPanel::Data::reloadUrl", kModule,
                "PvWebUserPanel::reloadUrl %s", qUtf8Printable(url.toString()), kLogEnd);
    webContainer()->loadURL(url);
    // Cleared on the request, not on success, so showing the panel again during a load doesn't
    // start a second one.
    needReload = false;
}

// Address changes during the first load are ignored, because the loading label is still in front.
// Once the page is showing, a navigation gets fresh configurations and user data.
void PvWebUserPanel::onLoadStart()
{
    if (!d->isBrowserPageCurrent())
        return;
    d->requestAugurConfigs();
    d->reInjectUserInfoJsObject();
}

void PvWebUserPanel::onLoadedFinished(bool ok)
{
    const QString loadedUrl
        = d->container ? d->container->getMainFrameNavigateUrl().toString() : QString();
    logWriteFmt(3, "", 0, "PvWebUserPanel::onLoadedFinished", kModule,
                "PvWebUserPanel::onLoadedFinished result=%d mainFrameLoadUrl=%s", ok ? 1 : 0,
                qUtf8Printable(loadedUrl), kLogEnd);
    // Success with an address shows the page; anything else shows the label. Only a failure with
    // an address asks for a reload: a finish without one, successful or not, leaves needReload as
    // it was.
    if (ok && !loadedUrl.isEmpty()) {
        if (d->pageStack && d->webView() && !d->isBrowserPageCurrent())
            d->gotoBrowserPage();
    } else {
        d->gotoLoadingPage();
    }
    if (!ok && !loadedUrl.isEmpty())
        d->needReload = true;
}

void PvWebUserPanel::Data::gotoBrowserPage()
{
    logPanel("PvWebUserPanel::Data::gotoBrowserPage", "PvWebUserPanel::gotoBrowserPage");
    pageStack->setCurrentWidget(webView());
}

// Returns whether the label is in front, which fails only before the stack exists. The label is
// created once and reused by later failures.
bool PvWebUserPanel::Data::gotoLoadingPage()
{
    if (!pageStack)
        return false;
    if (loadingLabel && pageStack->currentWidget() == loadingLabel)
        return true;
    if (!loadingLabel) {
        loadingLabel = new QLabel(PvWebUserPanel::tr("Loading..."), q);
        loadingLabel->setAlignment(Qt::AlignCenter);
        loadingLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pageStack->addWidget(loadingLabel);
    }
    logPanel("PvWebUserPanel::Data::gotoLoadingPage", "PvWebUserPanel::gotoLoadingPage");
    pageStack->setCurrentWidget(loadingLabel);
    // Paints at once instead of waiting for the event loop, so a visible panel shows the label
    // without delay.
    q->repaint();
    return true;
}

void PvWebUserPanel::Data::applySkin()
{
    // Without an option root or a panel entry in it, the text is black on white.
    const PhotoOptionRoot *options = applicationOptionRoot();
    const PhotoOptionPvUserPanel *look = options ? options->pvUserPanel() : nullptr;
    const QColor text = look ? look->text() : QColor(Qt::black);
    const QColor background = look ? look->bg() : QColor(Qt::white);
    if (loadingLabel) {
        QPalette labelPalette = loadingLabel->palette();
        labelPalette.setColor(QPalette::WindowText, text);
        loadingLabel->setPalette(labelPalette);
    }
    QPalette panelPalette = q->palette();
    panelPalette.setColor(QPalette::Window, background);
    q->setPalette(panelPalette);
    q->setAutoFillBackground(true);
}

// Calls a script method from C++ and returns its reply as compact JSON.
// "common.account.getUserInfo" splits into the object "common.account", compared with
// AccountScriptApi::kName, and the method "getUserInfo"; a name without exactly three parts goes
// to the handler whole. An unknown object, a failed call and an empty reply all give an empty
// string.
QString PvWebUserPanel::Data::getValueByJsApiMethod(const QString &method)
{
    const char *function = "PvWebUserPanel::Data::getValueByJsApiMethod";
    const QStringList parts = method.split(QLatin1Char('.'));
    QObject *target = handler;
    QString name = method;
    if (handler && parts.size() == 3) {
        const QString objectName = parts.at(0) + QLatin1Char('.') + parts.at(1);
        target = objectName == AccountScriptApi::kName ? accountObject.data() : nullptr;
        name = parts.at(2);
    }
    if (!target) {
        logWriteFmt(3, "", 0, function, kModule,
                    "PvWebUserPanel::getValueByJsApiMethod not found jsApiObject, method=%s",
                    qUtf8Printable(method), kLogEnd);
        return QString();
    }
    KxWebViewJSContext context;
    if (!KxWebViewAsynJSObject::invokeScriptMethod(target, name, context)) {
        logWriteFmt(3, "", 0, function, kModule,
                    "PvWebUserPanel::getValueByJsApiMethod invokeMethod failed, method=%s",
                    qUtf8Printable(method), kLogEnd);
        return QString();
    }
    if (context.reply.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(context.reply).toJson(QJsonDocument::Compact));
}

void PvWebUserPanel::Data::reInjectUserInfoJsObject()
{
    if (!browserCreated)
        return;
    const QString userInfo = getValueByJsApiMethod(QStringLiteral("common.account.getUserInfo"));
    if (userInfo.isEmpty()) {
        logPanel("PvWebUserPanel::Data::reInjectUserInfoJsObject",
                 "PvWebUserPanel::reInjectUserInfoJsObject  userInfo is empty");
        return;
    }
    // JSON text is also a valid script expression, so the reply can be assigned without quoting.
    // The early return above means that the skin name isn't set either when there is no user
    // information.
    container->executeJavaScript(QStringLiteral("window.__USER_INFO__=") + userInfo);
    const QString skinName = services.page.skinName ? services.page.skinName() : QString();
    container->executeJavaScript(
        QStringLiteral("window.__AVATAR_PANEL__=")
        + indented({ { QStringLiteral("getCurrentSkinName"), skinName } }));
}

// Sends one request per code, and each answer comes back on its own with the code captured for it.
// It is repeated when a loaded page is shown again or navigates.
void PvWebUserPanel::Data::requestAugurConfigs()
{
    for (const auto &request : { qMakePair(kConfigCode, true), qMakePair(kBannerCode, false) }) {
        const QString code = request.first;
        PvWebUserPanel *panel = q;
        // The answer reaches a living panel only: the service drops it for a destroyed receiver.
        KPrivilegeResource::getAugurConfigAsync(
            code, kConfigPosition, q,
            [panel, code](AugurStatus status, const QList<QJsonObject> &configs) {
                panel->onGetAugurInfo(code, status, configs);
            },
            request.second, 0, QVariantMap(), true);
    }
}

void PvWebUserPanel::onGetAugurInfo(const QString &code, AugurStatus status,
                                    const QList<QJsonObject> &configs)
{
    const bool answered = status == AugurOk && !configs.isEmpty();
    logWriteFmt(3, "", 0, "PvWebUserPanel::Data::onGetAugurInfo", kModule,
                answered ? "PvWebUserPanel::onGetAugurInfo adCode=%s Ok"
                         : "PvWebUserPanel::onGetAugurInfo adCode=%s Error",
                qUtf8Printable(code), kLogEnd);
    // Only the first configuration of an answer is used. A failed or empty answer drops one still
    // waiting under the same code, so an outdated one isn't injected later.
    if (answered)
        d->pendingConfigs.insert(code, configs.first());
    else
        d->pendingConfigs.remove(code);
    d->injectAugurConfigs();
    // A visible panel keeps its size; the next answer while it is hidden sets it.
    if (code == kBannerCode && isHidden())
        d->changeSizeWithBanner(answered);
}

void PvWebUserPanel::Data::injectAugurConfigs()
{
    if (!browserCreated)
        return;
    // The code becomes part of the variable name: "phupbn01" is assigned to
    // window.__AUGUR_CONFIG_phupbn01__. Clearing the map afterwards means that each answer is
    // injected once.
    for (auto it = pendingConfigs.cbegin(); it != pendingConfigs.cend(); ++it)
        container->executeJavaScript(QStringLiteral("window.__AUGUR_CONFIG_%1__=").arg(it.key())
                                     + indented(it.value()));
    pendingConfigs.clear();
}

void PvWebUserPanel::showPanel(QWidget *anchor)
{
    if (isVisible())
        return;
    logPanel("PvWebUserPanel::showPanel", "PvWebUserPanel::showPanel");
    d->anchor = anchor;
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // These flags make the panel a window of its own despite its parent, and changing them hides a
    // widget, so show() has to come after. Refusing the focus lets the main window stay active
    // while the panel drops down.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowDoesNotAcceptFocus);
    // A page already in front is only given fresh data. Otherwise it is loaded if that is still
    // due and the browser exists; without a browser, onBrowserCreated() does the loading.
    if (d->isBrowserPageCurrent()) {
        d->requestAugurConfigs();
        d->reInjectUserInfoJsObject();
    } else if (d->needReload && d->browserCreated) {
        d->reloadUrl();
    }
    show();
    if (d->services.usage)
        d->services.usage->reportAccountPanelShow();
    // The last hide left this timer running; if it went on, it would close the panel while it is
    // in use.
    d->destroyTimer->stop();
}

// Needs a container. Callers test the handler first, which webContainer() creates only after the
// container.
void PvWebUserPanel::Data::sendPageEvent(const QString &name, const QJsonObject &payload)
{
    container->sendEvent(name, QString::fromUtf8(QJsonDocument(payload).toJson()));
}

void PvWebUserPanel::showEvent(QShowEvent *event)
{
    logPanel("PvWebUserPanel::showEvent", "PvWebUserPanel::showEvent");
    d->startCheckMouseTimer();
    // The page hears of the show only when it is in front, while the hide event below is sent as
    // soon as a handler exists.
    if (d->handler && d->isBrowserPageCurrent()) {
        logPanel("PvWebUserPanel::Data::showEvent", "PvWebUserPanel::showEvent notifyPanelShow");
        d->sendPageEvent(QStringLiteral("event.accountpanel.show"), kOkPayload);
    }
    QWidget::showEvent(event);
}

void PvWebUserPanel::hideEvent(QHideEvent *event)
{
    logPanel("PvWebUserPanel::hideEvent", "PvWebUserPanel::hideEvent");
    if (d->handler) {
        logPanel("PvWebUserPanel::Data::hideEvent", "PvWebUserPanel::hideEvent notifyPanelHide");
        d->sendPageEvent(QStringLiteral("event.accountpanel.hide"), kOkPayload);
    }
    // Taking the delay also doubles the stored one, so it must be taken once per hide: with the
    // default settings, 10 seconds for the first and 20 for the second.
    d->destroyTimer->start(d->services.settings.takeDestroyDelay());
    QWidget::hideEvent(event);
}

void PvWebUserPanel::onDestroyTimerTimeout()
{
    logPanel("PvWebUserPanel::onDestroyTimerTimeout", "PvWebUserPanel::onDestroyTimerTimeout");
    // The panel is already hidden here, but closing it still triggers the deletion set up in the
    // constructor.
    close();
}

// The common way out for the pointer check, the lost activation and onDelayHide(), so the
// stay-shown setting holds for all three. The destroy timer isn't started here but in hideEvent(),
// which q->hide() leads to.
void PvWebUserPanel::Data::hide()
{
    if (!q->isVisible() || services.settings.stayShown())
        return;
    logPanel("PvWebUserPanel::Data::hide", "PvWebUserPanel::hide");
    stopCheckMouseTimer();
    q->hide();
}

// The timer is single-shot and is armed again by checkMouse() only while the pointer is in place,
// so the checks end by themselves once the panel hides.
void PvWebUserPanel::Data::startCheckMouseTimer()
{
    if (!checkMouseTimer) {
        checkMouseTimer = new QTimer(q);
        checkMouseTimer->setObjectName(QStringLiteral("userPanelCheckMouseTimer"));
        checkMouseTimer->setInterval(kCheckMouseMs);
        checkMouseTimer->setSingleShot(true);
        connect(checkMouseTimer, &QTimer::timeout, q, &PvWebUserPanel::onCheckMouse);
    }
    if (checkMouseTimer->isActive())
        stopCheckMouseTimer();
    checkMouseTimer->start();
}

void PvWebUserPanel::Data::stopCheckMouseTimer()
{
    if (!checkMouseTimer || !checkMouseTimer->isActive())
        return;
    logPanel("PvWebUserPanel::Data::stopCheckMouseTimer", "PvWebUserPanel::stopCheckMouseTimer");
    checkMouseTimer->stop();
}

void PvWebUserPanel::onCheckMouse()
{
    d->checkMouse();
}

void PvWebUserPanel::Data::checkMouse()
{
    const QWidget *window = mainWindow();
    // If the panel is already hidden, hide() does nothing and the timer isn't armed again, which
    // ends the checks.
    if (!window || window->isHidden() || q->isHidden()) {
        hide();
        return;
    }
    // All three tests use the global position: the anchor's rectangle is mapped to the screen, the
    // cursor is mapped into the shadow window for its path, and the panel's geometry is on screen
    // already because it is a window.
    const QPoint cursor = QCursor::pos();
    const bool overAnchor = anchor && anchor->isVisible()
        && QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()).contains(cursor);
    const bool overOutline = shadow && shadow->isVisible()
        && shadow->shadowPath().contains(QPointF(shadow->mapFromGlobal(cursor)));
    // The pointer is looked at every 100 ms, so leaving all three areas hides the panel at the
    // next check, and a short crossing between two checks goes unnoticed.
    if (overAnchor || overOutline || q->geometry().contains(cursor))
        startCheckMouseTimer();
    else
        hide();
}

bool PvWebUserPanel::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *window = d->mainWindow();
    // Asked once the activation has settled: the main window hears of its deactivation while
    // the window taking over may not be active yet.
    if (event->type() == QEvent::WindowDeactivate && window && watched == window)
        QMetaObject::invokeMethod(
            this,
            [this, window = QPointer<QWidget>(window)] {
                if (window && !isActiveWindow() && !window->isActiveWindow())
                    d->hide();
            },
            Qt::QueuedConnection);
    // The deactivation is only observed and still reaches the main window. The queued call has the
    // panel as its context, so it is dropped if the panel is destroyed first, and the captured
    // QPointer covers the main window going away.
    return QObject::eventFilter(watched, event);
}

bool PvWebUserPanel::event(QEvent *event)
{
    if (event->type() != skin::KEvent::kSkinChanged)
        return QWidget::event(event);
    // The native colours are renewed first, then the page is told of the change, even while the
    // loading label is in front. The event ends here and isn't passed on to QWidget.
    d->applySkin();
    if (d->handler)
        d->sendPageEvent(QStringLiteral("event.accountpanel.skinchange"),
                         { { QStringLiteral("callstatus"), QStringLiteral("ok") } });
    return true;
}

void PvWebUserPanel::onSizeChange(int width, int height)
{
    // A request for 380 x 500 gives 370 x 490 before scaling, the size with the banner. If either
    // side is below 10, the request is ignored and the current size stays.
    if (width >= kSmallestPageSide && height >= kSmallestPageSide)
        setFixedSize(dpiScaled(width - kPageFrame), dpiScaled(height - kPageFrame));
}

void PvWebUserPanel::onDelayHide()
{
    // Goes through Data::hide() rather than QWidget::hide(), so the stay-shown setting is
    // respected and the pointer check is stopped.
    d->hide();
}
