/*
 * Looks up service base addresses by key in a JSON file and lists their hosts. The first lookup of
 * either kind loads the file, once per object, and later calls only read the table. A missing,
 * oversized, unreadable or malformed file leaves the table empty, so lookups then give empty text,
 * and later changes to the file are not picked up.
 */
#include "foundation/network/FileDomainMgr.h"

#include "foundation/core/LogFacade.h"
#include "foundation/helpers/InstallPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// A table of a few service addresses; anything far larger is not one.
constexpr qint64 kMaxFileSize = 256 * 1024;

} // namespace

FileDomainMgr::FileDomainMgr(const QString &path)
    : m_path(path)
{
}

QString FileDomainMgr::defaultPath()
{
    const QString root = zevaziInstallRoot();
    return root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("corebin/domains.json"));
}

bool FileDomainMgr::isUsableBaseUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // The address must end after host and optional port. Even a closing slash is refused, because
    // it makes the path "/" instead of empty.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && url.userInfo().isEmpty() && url.path().isEmpty() && !url.hasQuery()
        && !url.hasFragment();
}

QString FileDomainMgr::getDomainUrl(const QString &key) const
{
    // Shares its flag with hosts(), so when two threads ask first at the same moment, one loads
    // and the other waits for the full table.
    std::call_once(m_loaded, [this] { load(); });
    return m_urls.value(key);
}

QStringList FileDomainMgr::hosts() const
{
    std::call_once(m_loaded, [this] { load(); });
    QStringList hosts;
    for (const QString &url : qAsConst(m_urls)) {
        // The port is dropped here, so two addresses that differ only in their port count as one
        // host.
        const QString host = QUrl(url).host();
        if (!hosts.contains(host, Qt::CaseInsensitive))
            hosts << host;
    }
    return hosts;
}

void FileDomainMgr::load() const
{
    QFile file(m_path);
    // No path or no file leaves the table empty without a log line, unlike the failures below.
    if (m_path.isEmpty() || !file.exists())
        return;
    // The size is tested before reading, so an oversized file never gets into memory; exactly
    // 262144 bytes still passes.
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        logWriteFmt(2, "", 0, "FileDomainMgr::load", "photo", "domains unreadable[path:%s]",
                    qUtf8Printable(m_path), kLogEnd);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        logWriteFmt(2, "", 0, "FileDomainMgr::load", "photo", "domains malformed[path:%s]",
                    qUtf8Printable(m_path), kLogEnd);
        return;
    }
    const QJsonObject entries = document.object();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        // A value that is not a string turns into empty text and is refused like a bad address.
        // Only that entry is left out; the others still load.
        const QString url = entry.value().toString();
        if (isUsableBaseUrl(url))
            m_urls.insert(entry.key(), url);
        else
            logWriteFmt(2, "", 0, "FileDomainMgr::load", "photo",
                        "domain refused, not an https base url[key:%s]",
                        qUtf8Printable(entry.key()), kLogEnd);
    }
}
