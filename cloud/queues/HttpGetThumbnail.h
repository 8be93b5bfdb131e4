#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

// The idle thumbnail fetcher of the start-up registry ("HttpGetThumbnail"): it lives on the
// shared network thread from construction on (it stays on the constructing thread when no
// shared thread is registered). Cloud thumbnails come through HttpGetThumbnailQueue; nothing
// emits these signals.
class HttpGetThumbnail : public QObject
{
    Q_OBJECT

public:
    HttpGetThumbnail();

signals:
    void error(const QMap<qint64, QString> &errors);
    void success(const QString &userId, const QMap<qint64, QByteArray> &thumbnails);
};
