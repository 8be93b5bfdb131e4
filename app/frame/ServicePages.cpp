/*
 * Builds the feedback and help addresses from domains looked up by key and opens them after a
 * check. Both triggers take the same path: build the address, test it with isAllowedUrl() against
 * the key it was built from, then pass it on or end in refuse(), which logs it and tells the user.
 * A missing domain needs no branch of its own in the triggers, because the resulting address fails
 * that test. Building a feedback address also announces it to the feedback service, before the
 * check runs.
 */
#include "app/frame/ServicePages.h"

#include "app/controller/ProgramStarts.h"
#include "app/frame/FeedbackService.h"
#include "foundation/core/LogFacade.h"
#include "foundation/helpers/TextHelpers.h"
#include "platform/suite/KDomainMgr.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// The same key serves the lookup that builds an address and the one that checks it, so both must
// name the same host.
const QString kFeedbackKey = QStringLiteral("get");
const QString kHelpKey = QStringLiteral("tessaly_link");
const QString kHelpPath = QStringLiteral("/l/sboxslujmmfd");

} // namespace

ServicePages::ServicePages(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

QString ServicePages::feedbackUrl()
{
    const QString domain
        = m_services.domains ? m_services.domains->getDomainUrl(kFeedbackKey) : QString();
    // Returns before the announcement, so the feedback service never hears of an address without a
    // domain.
    if (domain.isEmpty())
        return QString();
    const QString version = displayVersionString(m_services.version);
    const QString distribution = displayVersionString(m_services.distribution);
    // Each value is encoded on its own: a "&" or "#" in a value must not change the address.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product_id"), m_services.appId);
    query.addQueryItem(QStringLiteral("product_name"), m_services.appTitle);
    query.addQueryItem(QStringLiteral("app_type"), QStringLiteral("client"));
    query.addQueryItem(QStringLiteral("app_name"), m_services.appName);
    query.addQueryItem(QStringLiteral("app_version"), version);
    query.addQueryItem(QStringLiteral("app_dist"), distribution);
    query.addQueryItem(QStringLiteral("tofeedback"), QStringLiteral("true"));
    QUrl url(domain + QStringLiteral("/feedback/pc"));
    // The query is already percent-encoded here; strict mode takes it as it is instead of
    // repairing it. A value such as "A&B" arrives as "A%26B" and stays one value.
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    const QString address = url.toString(QUrl::FullyEncoded);
    m_services.feedback.announce(m_services.lumigridApp ? QStringLiteral("OvraPhotosAlbum")
                                                        : QStringLiteral("OvraPhotos"),
                                 { { QStringLiteral("url"), address },
                                   { QStringLiteral("app_version"), version },
                                   { QStringLiteral("app_dist"), distribution } });
    return address;
}

QString ServicePages::helpUrl() const
{
    const QString domain
        = m_services.domains ? m_services.domains->getDomainUrl(kHelpKey) : QString();
    // Without a domain this is only the path, a relative address that isAllowedUrl() turns down
    // for its missing scheme.
    return domain + kHelpPath;
}

bool ServicePages::isAllowedUrl(const QString &url, const QString &domainKey) const
{
    // Strict parsing leaves a malformed address invalid, where the tolerant default would try to
    // repair it.
    const QUrl address(url, QUrl::StrictMode);
    const QUrl domain(m_services.domains ? m_services.domains->getDomainUrl(domainKey) : QString());
    return address.isValid() && address.scheme() == QLatin1String("https")
        && !address.host().isEmpty() && domain.scheme() == QLatin1String("https")
        && address.host() == domain.host() && address.port(443) == domain.port(443);
}

void ServicePages::triggerFeedback(bool)
{
    const QString url = feedbackUrl();
    if (!isAllowedUrl(url, kFeedbackKey)) {
        refuse("PhotoMainWindow::triggerFeedback", url);
        return;
    }
    // Base64 keeps the "?" and "&" of the web address from being read as part of the plugin
    // address around it.
    const QString page
        = QStringLiteral("plugin://pageBrowser?") + QString::fromLatin1(url.toUtf8().toBase64());
    m_services.starts.startDetached(
        m_services.launcherPath,
        { QStringLiteral("/orrery"), page, QStringLiteral("/:showtofront") });
}

void ServicePages::triggerUseHelp(bool)
{
    const QString url = helpUrl();
    if (!isAllowedUrl(url, kHelpKey)) {
        refuse("PhotoMainWindow::triggerUseHelp", url);
        return;
    }
    // Calling an empty std::function throws, so an unset callback is skipped; refuse() does the
    // same.
    if (m_services.openUrl)
        m_services.openUrl(QUrl(url));
}

// An empty or relative address (no domain for the page) fails where the user sees it.
void ServicePages::refuse(const char *function, const QString &url)
{
    logWriteFmt(2, "", 0, function, "photo", "invalid url[url:%s]", qUtf8Printable(url), kLogEnd);
    if (m_services.showFailure)
        m_services.showFailure(tr("The page cannot be opened: its address is not set"));
}
