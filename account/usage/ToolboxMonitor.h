#pragma once

#include "account/usage/ToolboxMonitorRecord.h"

#include <QString>
#include <functional>
#include <mutex>

class PhotoDataCollect;

// Hands monitoring records (work that failed out of the user's sight) to the suite's toolbox
// library, the installed plug-in "quillon". The library runs code in this process, so it is
// loaded only from the install tree, when its file is owned by this user or root, writable by no
// one else, and its digest is in the suite's lists; otherwise, or without the library, every post
// does nothing. The library is looked for once, at the first post. Records are usage data: they
// wait for the user's consent like every event. Any thread may post.
class ToolboxMonitor
{
public:
    using TrustCheck = std::function<bool(const QString &path)>;

    // installRoot bounds where the library may lie; addonsFolder is where the plug-ins are
    // installed; isListed is the digest-list check.
    ToolboxMonitor(PhotoDataCollect &poster, const QString &installRoot,
                   const QString &addonsFolder, TrustCheck isListed);

    void postToolboxMonitorRecord(const QString &key, const QString &location,
                                  const QString &message, const QMap<QString, QString> &extra);

    // The library file of the installed plug-in; empty when none is installed.
    QString libraryPath() const;

private:
    ToolboxMonitorPost loadToolboxMonitorPost() const;
    bool isTrustedLibrary(const QString &path) const;

    PhotoDataCollect &m_poster;
    QString m_installRoot;
    QString m_addonsFolder;
    TrustCheck m_isListed;
    std::once_flag m_resolved;
    ToolboxMonitorPost m_post = nullptr;
};
