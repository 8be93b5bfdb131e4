/*
 * Turns a list of files into clipboard data and back, with a mark that tells a cut from a copy.
 * Writing offers the plain URL list together with the desktop formats that carry the mark. Reading
 * prefers the GNOME format and falls back to the URL list with the KDE mark. Either way the
 * entries pass through the same filter, so files missing from the disk at that moment are left
 * out.
 */
#include "actions/menus/FileClipboard.h"

#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace {

const QString kGnomeFormat = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutFormat = QStringLiteral("application/x-kde-cutselection");
const QString kUriListFormat = QStringLiteral("text/uri-list");

// A file URI names a file of this machine only without a host or with this machine's own name;
// another host's path is no local path, even where a folder of that name happens to exist.
QString localPathOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0
        && host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
        return QString();
    return url.path();
}

// A local file that exists as a regular file: no folder, no device, no "." or ".." entry.
bool isPastableFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.fileName() != QLatin1String(".")
        && info.fileName() != QLatin1String("..") && info.isFile();
}

QStringList pastableFiles(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls) {
        const QString path = localPathOf(url);
        if (isPastableFile(path))
            files << path;
    }
    return files;
}

QList<QUrl> urlLines(const QList<QByteArray> &lines)
{
    QList<QUrl> urls;
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        // Trimming removes the carriage return of a CRLF line end; a line starting with # is a
        // comment in a URI list.
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            urls << QUrl::fromEncoded(trimmed);
    }
    return urls;
}

} // namespace

FileClipboard::FileClipboard(QClipboard &clipboard)
    : m_clipboard(clipboard)
{
}

// The caller owns the returned object until it hands it on, as setFiles does to the clipboard.
QMimeData *FileClipboard::mimeDataFor(const QStringList &files, bool copy)
{
    QList<QUrl> urls;
    QByteArray gnome = copy ? QByteArrayLiteral("copy") : QByteArrayLiteral("cut");
    for (const QString &file : files) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        urls << url;
        // toEncoded writes a line break inside a file name as %0A, so each entry stays on one line
        // and filesIn can split at line breaks.
        gnome += '\n' + url.toEncoded();
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(kGnomeFormat, gnome);
    if (!copy)
        data->setData(kKdeCutFormat, QByteArrayLiteral("1"));
    return data;
}

ClipboardFiles FileClipboard::filesIn(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(kGnomeFormat)) {
        QList<QByteArray> lines = data->data(kGnomeFormat).split('\n');
        const QByteArray effect = lines.isEmpty() ? QByteArray() : lines.takeFirst().trimmed();
        // Another first line falls through to the URL list. A known one settles the result, even
        // if none of its files passes the filter.
        if (effect == "copy" || effect == "cut")
            return { pastableFiles(urlLines(lines)), effect == "cut" };
    }
    if (!data->hasFormat(kUriListFormat))
        return {};
    // A missing KDE format gives empty data, which reads as a copy.
    const bool cut = data->data(kKdeCutFormat).trimmed() == "1";
    return { pastableFiles(data->urls()), cut };
}

void FileClipboard::setFiles(const QStringList &files, bool copy)
{
    // An empty list leaves the present clipboard contents alone.
    if (files.isEmpty())
        return;
    m_clipboard.setMimeData(mimeDataFor(files, copy));
}

ClipboardFiles FileClipboard::files() const
{
    return filesIn(m_clipboard.mimeData());
}

bool FileClipboard::hasFiles() const
{
    // Does the whole read with its disk checks, so the answer can change when a file is deleted.
    return !files().files.isEmpty();
}
