/*
 * Vets an add-on library on disk, then loads it and calls its one export. The run method passes
 * through file check, vetting, loading and symbol lookup in that order, and the first stage that
 * fails ends the call with a status before any later stage starts. The result object is read only
 * after the add-on has returned.
 */
#include "app/controller/PhotoToolAddOn.h"

#include "app/controller/PhotoToolRequest.h"
#include "app/controller/PhotoToolResult.h"
#include "foundation/core/LogFacade.h"
#include "foundation/helpers/InstallPaths.h"
#include "platform/suite/KPluginManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPrivatelyOwned(const QString &path)
{
    struct stat info;
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Bits 022 are write permission for group and others: mode 0755 gives 0 and passes, 0775 gives
    // 020 and is refused.
    return (info.st_uid == 0 || info.st_uid == geteuid()) && (info.st_mode & 022) == 0;
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    return digest.addData(&file) ? digest.result().toHex() : QByteArray();
}

} // namespace

PhotoToolAddOn::PhotoToolAddOn(const QString &libraryPath)
    : m_libraryPath(libraryPath)
{
}

bool PhotoToolAddOn::isTrusted(const QString &libraryPath)
{
    const QString addonsFolder = suiteAddonsDir();
    // Both paths are made canonical before they are compared, so links and ".." are resolved; a
    // path that does not exist comes back empty and is refused below.
    const QString addons = QFileInfo(addonsFolder).canonicalFilePath();
    const QFileInfo library(libraryPath);
    const QString canonical = library.canonicalFilePath();
    if (addonsFolder.isEmpty() || addons.isEmpty() || canonical.isEmpty()
        || !canonical.startsWith(addons + QLatin1Char('/')))
        return false;
    const QString folder = QFileInfo(canonical).path();
    // The folder counts too, because write access to a folder is enough to replace a file in it,
    // whatever the file's own mode.
    if (!isPrivatelyOwned(canonical) || !isPrivatelyOwned(folder))
        return false;
    KPluginManifest manifest;
    if (!KPluginManifest::readFolder(folder, &manifest))
        return false;
    const QString fileName = QFileInfo(canonical).fileName();
    // The first entry with the library's bare file name decides; a library the manifest does not
    // list is refused.
    for (const KPluginManifest::File &file : manifest.files) {
        if (file.path == fileName)
            return sha256Of(canonical) == file.sha256;
    }
    return false;
}

int PhotoToolAddOn::run(PhotoToolRequest *request, PhotoToolResult *result)
{
    if (!QFileInfo(m_libraryPath).isFile())
        return 1;
    if (!isTrusted(m_libraryPath)) {
        logWriteFmt(1, "", 0, "PhotoToolAddOn::run", "photo", "add-on not trusted[path:%s]",
                    qUtf8Printable(m_libraryPath), kLogEnd);
        return 2;
    }
    // The library stays loaded for the rest of the process: what the add-on hands back (the
    // result's texts, the request it may have filled, a window of its own user interface) can
    // point into its code and constant data long after the call returns.
    QLibrary library(m_libraryPath);
    if (!library.load())
        return 2;
    // The lookup uses the plain exported name, which is why the function must have C linkage.
    auto start = reinterpret_cast<StartPhotoToolAppFunction>(library.resolve("StartPhotoToolApp"));
    if (!start)
        return 3;
    start(request, result);
    return result->status;
}
