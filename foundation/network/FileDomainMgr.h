#pragma once

#include "platform/suite/KDomainMgr.h"

#include <QHash>
#include <QStringList>
#include <mutex>

// The domain manager over the install tree's "corebin/domains.json": one JSON object
// {key: base URL}. The file is read at the first question and kept for the process. Only an
// absolute https URL with a host and nothing after it (a port is fine) is given out: every
// request the program builds starts with it, so anything else would send the user's session
// somewhere unverified or to a wrong path. Such entries, and a file that is not such an object,
// give no URL and one log line.
class FileDomainMgr : public KDomainMgr
{
public:
    explicit FileDomainMgr(const QString &path);

    QString getDomainUrl(const QString &key) const override;
    // The hosts of the URLs given out, each once.
    QStringList hosts() const;

    // "corebin/domains.json" below the suite's install root; empty when no install root is set.
    static QString defaultPath();
    // True when the text may serve as a base URL.
    static bool isUsableBaseUrl(const QString &url);

private:
    void load() const;

    QString m_path;
    mutable std::once_flag m_loaded;
    mutable QHash<QString, QString> m_urls;
};
