/*
 * Delivers a failure record by calling one C function in a separately installed plug-in library. A
 * post fills the record, stops if the platform or the poster's permission forbids it, and the
 * first post to get further looks the function up. The result, null included, is kept for the life
 * of the object, so a library installed later is not noticed by it.
 */
#include "account/usage/ToolboxMonitor.h"

#include "account/usage/PhotoDataCollect.h"
#include "foundation/core/LogFacade.h"
#include "platform/suite/KDcInfoCDetail.h"
#include "platform/suite/PluginFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPluginName = QStringLiteral("quillon");

bool isInside(const QString &path, const QString &folder)
{
    // The canonical root has links and ".." resolved and is empty if the folder does not exist,
    // which refuses everything. The added slash compares whole folder names: with root /opt/a,
    // /opt/a/x.so is inside and /opt/ab/x.so is not.
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

} // namespace

ToolboxMonitor::ToolboxMonitor(PhotoDataCollect &poster, const QString &installRoot,
                               const QString &addonsFolder, TrustCheck isListed)
    : m_poster(poster)
    , m_installRoot(installRoot)
    , m_addonsFolder(addonsFolder)
    , m_isListed(std::move(isListed))
{
}

QString ToolboxMonitor::libraryPath() const
{
    const QString folder = platform::installedPluginFolder(m_addonsFolder, kPluginName);
    return folder.isEmpty() ? QString()
                            : QDir(folder).filePath(QStringLiteral("lib%1.so").arg(kPluginName));
}

bool ToolboxMonitor::isTrustedLibrary(const QString &path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    struct stat status;
    // Any one condition refuses the file; a missing file already fails on the empty canonical
    // path. Mode 0644 passes the write test, 0664 fails on the group bit.
    if (canonical.isEmpty() || !isInside(canonical, m_installRoot)
        || ::stat(QFile::encodeName(canonical).constData(), &status) != 0
        || !S_ISREG(status.st_mode) || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0
        || (status.st_uid != 0 && status.st_uid != ::getuid()))
        return false;
    // An empty check function refuses every library.
    return m_isListed && m_isListed(canonical);
}

ToolboxMonitorPost ToolboxMonitor::loadToolboxMonitorPost() const
{
    const QString path = libraryPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    if (!isTrustedLibrary(path)) {
        logWriteFmt(2, "", 0, "ToolboxMonitor::loadToolboxMonitorPost", "photo",
                    "toolbox library not trusted[path:%s]", qUtf8Printable(path), kLogEnd);
        return nullptr;
    }
    QLibrary library(QFileInfo(path).canonicalFilePath());
    if (!library.load())
        return nullptr;
    // Destroying a QLibrary does not unload it, so the pointer stays valid after the local object
    // is gone. It is null if the library lacks the symbol.
    return reinterpret_cast<ToolboxMonitorPost>(library.resolve("SREMonitorPost"));
}

void ToolboxMonitor::postToolboxMonitorRecord(const QString &key, const QString &location,
                                              const QString &message,
                                              const QMap<QString, QString> &extra)
{
    ToolboxMonitorRecord record;
    record.key = key;
    record.location = location;
    record.message = message;
    record.extra = extra;
    // Tested before call_once, so a refused post does not use up the single lookup.
    if (KDcInfoCDetail::isFirebasePlatform() || !m_poster.isAllowed())
        return;
    // Posts arriving during the lookup wait for it to end, after which m_post no longer changes
    // and is read without a lock.
    std::call_once(m_resolved, [this] { m_post = loadToolboxMonitorPost(); });
    if (m_post)
        m_post(&record);
}
