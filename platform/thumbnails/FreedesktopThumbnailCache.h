#pragma once

#include "platform/thumbnails/ThumbnailCache.h"

#include <QByteArray>
#include <QString>
#include <atomic>

namespace platform {

// The freedesktop thumbnail store under $XDG_CACHE_HOME/thumbnails: "large" entries of 256
// pixels named by the MD5 of the file's URI, valid while their URI and modification time match
// the file (entries of other programs count). A miss decodes the picture scaled on reading and
// writes the entry atomically; a picture that cannot be decoded gets an entry under
// "fail/photolumigrid" and is not decoded again while it is unchanged. Files whose content is
// not on the disk are never decoded.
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
    static QByteArray fileUri(const QString &absolutePath);
    bool readEntry(const QString &entryPath, const QByteArray &uri, qint64 mtime,
                   Entry *entry) const;
    bool writeEntry(const QString &entryPath, const QImage &image, const QByteArray &uri,
                    qint64 mtime, qint64 size, const QSize &pictureSize) const;
    QImage decodeScaled(const QString &path, QSize *pictureSize);

    QString m_root;
    std::atomic<int> m_decodes { 0 };
};

} // namespace platform
