/*
 * Checks a codec library against its plug-in's manifest and file permissions, loads it and passes
 * codec objects from its exports to the caller. load() must succeed before createCodec returns
 * anything, since the function pointers are set only there. Each codec runs code from the library,
 * so it has to be released while the wrapper still exists.
 */
#include "image/codecs/PCodecWrapper.h"

#include "platform/files/RegularFile.h"
#include "platform/suite/KPluginManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Accepts root or the current user as owner, with no write permission for group or others: mode
// 0755 passes, 0775 does not. A path that cannot be read by stat is refused.
bool ownedAndNotShared(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    const bool owner = status.st_uid == 0 || status.st_uid == ::getuid();
    return owner && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QByteArray sha256Of(const QString &path)
{
    QFile file;
    if (!platform::openRegularFileForRead(file, path))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The digest is lower-case hexadecimal; a read that fails gives an empty one instead of the
    // digest of a part.
    return hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

// The plug-in's folder is the first folder below addons on the way to the library.
QString pluginFolderOf(const QString &addons, const QString &library)
{
    const QString relative = QDir(addons).relativeFilePath(library);
    const int slash = relative.indexOf(QLatin1Char('/'));
    // With addons "/i/addons", the library "/i/addons/ai/bin/x.so" gives "/i/addons/ai". A library
    // lying directly in addons has no folder of its own, and the empty result makes isTrusted
    // refuse it.
    return slash > 0 ? addons + QLatin1Char('/') + relative.left(slash) : QString();
}

} // namespace

PCodecWrapper::PCodecWrapper(const QString &addonsFolder)
    : m_addonsFolder(addonsFolder)
{
}

PCodecWrapper::~PCodecWrapper()
{
    // Unloading makes the resolved function pointers invalid, so no codec may outlive the wrapper.
    if (m_library.isLoaded())
        m_library.unload();
}

bool PCodecWrapper::load(const QString &dllPath)
{
    if (!isTrusted(dllPath))
        return false;
    // Loads the resolved path, the same form that isTrusted examined, rather than a link leading
    // to it.
    m_library.setFileName(QFileInfo(dllPath).canonicalFilePath());
    if (!m_library.load())
        return false;
    m_create = reinterpret_cast<CreatePhotoCodecFunction>(m_library.resolve("CreatePhotoCodec"));
    m_release = reinterpret_cast<ReleasePhotoCodecFunction>(m_library.resolve("ReleasePhotoCodec"));
    m_canRead = reinterpret_cast<CanReadImgFunction>(m_library.resolve("CanReadImg"));
    // False here leaves the library loaded, unlike the two earlier failures.
    return m_create != nullptr;
}

bool PCodecWrapper::isTrusted(const QString &dllPath) const
{
    const QString addons = QFileInfo(m_addonsFolder).canonicalFilePath();
    const QString library = QFileInfo(dllPath).canonicalFilePath();
    // Both paths have links and ".." resolved, and the added slash keeps a neighbour such as
    // "/i/addons2" from passing as "/i/addons".
    if (addons.isEmpty() || library.isEmpty() || !library.startsWith(addons + QLatin1Char('/')))
        return false;
    const QString folder = pluginFolderOf(addons, library);
    KPluginManifest manifest;
    if (folder.isEmpty() || !KPluginManifest::readFolder(folder, &manifest))
        return false;
    // Climbs from the library's folder up to and including the plug-in's folder: for "ai/bin/x.so"
    // it checks "bin", then "ai", and stops at addons, which no longer begins with the folder's
    // path.
    for (QString at = QFileInfo(library).path(); at.startsWith(folder); at = QFileInfo(at).path()) {
        if (!ownedAndNotShared(at))
            return false;
    }
    if (!ownedAndNotShared(library))
        return false;
    const QString relative = QDir(folder).relativeFilePath(library);
    for (const KPluginManifest::File &file : manifest.files) {
        // The first entry with this path decides. An entry without a digest is refused before
        // comparing, because a failed read also gives an empty digest and the two would match.
        if (file.path == relative)
            return !file.sha256.isEmpty() && file.sha256 == sha256Of(library);
    }
    return false;
}

IPhotoCodec *PCodecWrapper::createCodec(const QString &path) const
{
    if (!m_create)
        return nullptr;
    // The UTF-16 text is zero-terminated and belongs to path, so the pointer holds for this call.
    return m_create(reinterpret_cast<const char16_t *>(path.utf16()));
}

void PCodecWrapper::releaseCodec(IPhotoCodec *codec) const
{
    // Does nothing for a null codec, so decodeWithCodecPlugin can call it after a failed creation
    // too.
    if (m_release && codec)
        m_release(codec);
}
