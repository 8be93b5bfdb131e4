#pragma once

#include "browser/pictures/ThumbnailRequest.h"
#include "cloud/http/CloudFileFlagInfo.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class CloudAlbumService;
class ThumbnailService;

// One owner's side of the window's thumbnail service, with the face of an owner's own queue:
// each (user tag, path) at most once between two clears, cloud ids to the cloud manager when
// someone is logged in, the upload check of local pictures unless the owner keeps upload
// records. The thumbnails it asked for arrive as loaded, scaled to fit its edge. GUI thread only.
class ThumbnailClient : public QObject
{
    Q_OBJECT

public:
    ThumbnailClient(ThumbnailService &service, bool useUploadRecords);
    ~ThumbnailClient() override;

    // The square the owner's cells draw thumbnails in, in device pixels; asked from now on.
    void setEdge(int devicePixels) { m_edge = devicePixels; }
    int edge() const { return m_edge; }

    void push(const QString &tag, QList<ThumbnailRequest> list);
    // The most urgent list first; only the first and third go to the upload check.
    void push(const QString &tag, QList<ThumbnailRequest> first, QList<ThumbnailRequest> second,
              QList<ThumbnailRequest> third, QList<ThumbnailRequest> fourth);
    void remove(const QString &path);
    // The entries this client asked for under the tag since its last clear.
    int count(const QString &tag) const;
    void clear();
    bool usesUploadRecords() const { return m_useUploadRecords; }
    // This client's paths still waiting for a worker, in the queue's order.
    QStringList pendingPaths() const;
    // Whether a thumbnail of the path is for this client.
    bool wants(const QString &path) const;

signals:
    void loaded(const QString &path, const QSharedPointer<QImage> &image, const QSize &size,
                bool onCloud);

private:
    void askLocal(const QString &tag, QList<ThumbnailRequest> list);
    void requestCloud(const QList<CloudFileFlagInfo> &cloud);
    void forgetAll();

    friend class ThumbnailService;

    // Null once the service is gone (a dialog of the window may outlive the window's service).
    ThumbnailService *m_service;
    CloudAlbumService &m_cloud;
    const bool m_useUploadRecords;
    int m_edge = 0;
    QSet<QPair<QString, QString>> m_known;
    // Per path, how many tags of m_known name it.
    QHash<QString, int> m_paths;
    QSet<QString> m_cloudIds;
};
