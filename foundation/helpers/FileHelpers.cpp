/*
 * Wraps folder listing, trash, reveal, free-name search and disk-size questions around Qt and the
 * platform layer. The two free-name functions build their candidates with the same helpers, so
 * they agree on the sequence; one just looks, the other creates the file while looking. No state
 * is kept between calls.
 */
#include "foundation/helpers/FileHelpers.h"

#include "platform/files/NoReplaceFile.h"
#include "platform/files/RegularFile.h"
#include "platform/shell/FileRevealer.h"
#include "platform/shell/Trash.h"
#include "platform/shell/VolumeInfo.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {

QString uniqueBase(const QString &baseName, bool baseHasSuffix)
{
    if (!baseHasSuffix)
        return baseName;
    const int dot = baseName.lastIndexOf(QLatin1Char('.'));
    // "a.b.jpg" becomes "a.b"; a name without a dot stays whole.
    return dot < 0 ? baseName : baseName.left(dot);
}

// A name without suffix gets no trailing dot.
QString numberedCandidate(const QString &folder, const QString &base, const QString &suffix, int n)
{
    // Both values go in through one arg() call, so a "%2" in a user's file name is not replaced by
    // the number.
    const QString name = n == 0 ? base : QStringLiteral("%1(%2)").arg(base, QString::number(n));
    return folder + QLatin1Char('/') + (suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix);
}

// A dangling link is an entry too: writing "through" it would create a file elsewhere.
bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QList<QFileInfo> listSubFolders(const QString &folder)
{
    // QDir takes an empty path for the current folder, which would list unrelated folders.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QStringList fileNamesOf(const QList<QFileInfo> &entries)
{
    QStringList names;
    names.reserve(entries.size());
    for (const QFileInfo &entry : entries)
        names.append(entry.fileName());
    return names;
}

bool moveToRecycleBin(const QString &path)
{
    return platform::Trash::current().moveToTrash(path);
}

void revealInExplorer(const QString &path)
{
    if (QFileInfo::exists(path))
        platform::FileRevealer::current().revealFile(path);
}

QString uniqueFilePath(const QString &folder, const QString &baseName, const QString &suffix,
                       bool baseHasSuffix)
{
    const QString base = uniqueBase(baseName, baseHasSuffix);
    QString candidate = numberedCandidate(folder, base, suffix, 0);
    // Number 0, the plain name, was tried above, so counting starts at 1.
    for (int n = 1; entryExists(candidate); ++n)
        candidate = numberedCandidate(folder, base, suffix, n);
    return candidate;
}

QString openUniqueFile(QFile &file, const QString &folder, const QString &baseName,
                       const QString &suffix, bool baseHasSuffix)
{
    using platform::NoReplaceFile;
    const QString base = uniqueBase(baseName, baseHasSuffix);
    return NoReplaceFile::claimFirstFreeName(
        [&](int n) { return numberedCandidate(folder, base, suffix, n); },
        [&file](const QString &candidate) {
            // The file object must come in closed; after Done it stays open under the name that
            // was created.
            file.setFileName(candidate);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return NoReplaceFile::Done;
            // Only a taken name is worth another number; any other failure repeats for every
            // name.
            return entryExists(candidate) ? NoReplaceFile::Exists : NoReplaceFile::Failed;
        });
}

qint64 fileSizeOnDisk(const QString &path)
{
    QFile file;
    if (!platform::openRegularFileForRead(file, path))
        return 0;
    const qint64 size = file.size();
    file.close();
    const qint64 cluster = platform::clusterSizeOf(path);
    // Guards the division below against an unknown volume.
    if (cluster <= 0)
        return 0;
    // 5000 bytes in 4096-byte units: 1.22 rounds up to 2, giving 8192.
    return qint64(std::ceil(double(size) / double(cluster)) * double(cluster));
}

QString fullPathName(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Cleaning is textual: "/a/b/../c" becomes "/a/c" even when b is a link.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
