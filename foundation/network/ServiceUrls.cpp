/*
 * Builds service addresses by asking the application's domain manager for a base URL and appending
 * a fixed path. domainUrl() does the lookup, and a missing application, manager or URL leads to
 * the fallback. Three addresses go through a function-local static CachedUrl, which asks until it
 * gets a base and then keeps the result; the other three ask at each call.
 */
#include "foundation/network/ServiceUrls.h"

#include "platform/suite/KCoreApplication.h"
#include "platform/suite/KDomainMgr.h"

#include <QCoreApplication>
#include <atomic>
#include <mutex>

namespace {

// One address kept for the process once its domain is known. Cloud requests are built on worker
// threads, so the first fill may race; the value is published by the flag and read without a
// lock afterwards.
class CachedUrl
{
public:
    CachedUrl(const char *key, const char *path)
        : m_key(QLatin1String(key))
        , m_path(QLatin1String(path))
    {
    }

    QString value()
    {
        if (m_filled.load(std::memory_order_acquire))
            return m_value;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Another thread may have filled the value while this one waited for the lock.
        if (m_filled.load(std::memory_order_relaxed))
            return m_value;
        const QString base = domainUrl(m_key, QString());
        // Nothing is stored for an unknown domain, so a later call asks again.
        if (base.isEmpty())
            return QString();
        m_value = base + m_path;
        // Stored after the value: a reader that sees the flag through the acquire load also sees
        // the complete string, which is not written again.
        m_filled.store(true, std::memory_order_release);
        return m_value;
    }

private:
    const QString m_key;
    const QString m_path;
    std::mutex m_mutex;
    std::atomic<bool> m_filled { false };
    QString m_value;
};

} // namespace

QString domainUrl(const QString &key, const QString &fallback)
{
    const auto *application = qobject_cast<KCoreApplication *>(QCoreApplication::instance());
    const KDomainMgr *manager = application ? application->getDomainMgr() : nullptr;
    const QString url = manager ? manager->getDomainUrl(key) : QString();
    return url.isEmpty() ? fallback : url;
}

QString cloudAlbumApiBase()
{
    static CachedUrl url("vaf", "/cloud-album/api/v1");
    return url.value();
}

QString driveDomainUrl()
{
    static CachedUrl url("drive", "");
    return url.value();
}

QString userPanelPageUrl()
{
    static CachedUrl url("personallocal", "/addons/photo/mui/%1/index.html");
    return url.value();
}

QString cloudPicAgreementUrl()
{
    return domainUrl(QStringLiteral("privacy"), QString())
        + QStringLiteral("/policies/agreements/cloudpic");
}

QString feedbackDomainUrl()
{
    return domainUrl(QStringLiteral("get"), QString());
}

QString helpDocumentUrl()
{
    return domainUrl(QStringLiteral("tessaly_link"), QString()) + QStringLiteral("/l/sboxslujmmfd");
}
