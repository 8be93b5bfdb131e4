/*
 * Registers the map types its signals carry, then moves itself to the shared network thread if
 * there is one.
 */
#include "cloud/queues/HttpGetThumbnail.h"

#include "cloud/threads/SharedThread.h"

#include <QThread>

HttpGetThumbnail::HttpGetThumbnail()
{
    qRegisterMetaType<QMap<qint64, QString>>("QMap<qint64, QString>");
    qRegisterMetaType<QMap<qint64, QByteArray>>("QMap<qint64, QByteArray>");
    if (QThread *shared = sharedNetworkThread())
        moveToThread(shared);
}
