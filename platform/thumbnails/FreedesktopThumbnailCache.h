#pragma once

#include "platform/thumbnails/ThumbnailCache.h"

#include <QByteArray>
#include <QString>
#include <atomic>

class QFileInfo;

namespace platform {

class PrivateFolder;

// The freedesktop thumbnail store under $XDG_CACHE_HOME/thumbnails: "large" entries of 256
// pixels named by the MD5 of the file's URI, valid while their URI, modification time and (where
// recorded) size match the file (entries of other programs count). Its folders are the user's
// own and 0700, never reached through a link; a store that is not is neither read nor written. A
// miss decodes the picture scaled on reading and writes the entry atomically; a picture that cannot
// be decoded gets an entry under "fail/photolumigrid" and is not decoded again while it is
// unchanged. Files whose content is not on the disk are never decoded.
class FreedesktopThumbnailCache : public ThumbnailCache
{
public:
    // An empty root means $XDG_CACHE_HOME/thumbnails (or ~/.cache/thumbnails).
    explicit FreedesktopThumbnailCache(const QString &root = QString());

    QImage thumbnail(const QString &path, int edge, QSize *pictureSize) override;
    QSize pictureSize(const QString &path) override;

    QString largeEntryPath(const QString &path) const;
    QString failEntryPath(const QString &path) const;
    // Pictures decoded since construction (a warm store decodes none).
    int decodeCount() const { return m_decodes.load(); }

    static constexpr int kLargeEdge = 256;

private:
    struct Entry;
    // What an entry records of its file.
    struct Stamp
    {
        QByteArray uri;
        qint64 mtime = 0;
        qint64 size = 0;
    };
    static QByteArray fileUri(const QString &absolutePath);
    static QString entryName(const QString &path);
    static Stamp stampOf(const QFileInfo &info);
    bool readEntry(const PrivateFolder &folder, const QString &name, const Stamp &stamp,
                   Entry *entry) const;
    bool writeEntry(const PrivateFolder &folder, const QString &name, const QImage &image,
                    const Stamp &stamp, const QSize &pictureSize) const;
    QImage decodeScaled(const QString &path, QSize *pictureSize);

    QString m_root;
    std::atomic<int> m_decodes { 0 };
};

} // namespace platform
