/*
 * Sorts files by whether their content is on the disk, on a thread pool thread, and hands both
 * lists to the receiver by slot name. A future watcher owned by the receiver carries the result
 * back to the receiver's thread.
 */
#include "cloud/placeholders/ICloudMgr.h"

#include "platform/files/LocalAvailability.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QPair>
#include <QtConcurrent>

namespace {
using Outcome = QPair<QStringList, QStringList>;

Outcome splitByAvailability(const QStringList &files)
{
    Outcome outcome;
    for (const QString &file : files)
        (platform::isFileLocallyAvailable(file) ? outcome.first : outcome.second).append(file);
    return outcome;
}
} // namespace

ICloudMgr *ICloudMgr::instance()
{
    static ICloudMgr manager;
    return &manager;
}

void ICloudMgr::checkFilesDownloadedAsync(const QStringList &files, QObject *receiver)
{
    // The watcher dies with the receiver, and with it the report.
    auto *watcher = new QFutureWatcher<Outcome>(receiver);
    QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, receiver, [watcher, receiver] {
        const Outcome outcome = watcher->result();
        // The watcher is still emitting finished here, so it may only be deleted later.
        watcher->deleteLater();
        // The slot is found by this exact spelling at run time; a mismatch fails without a compile
        // error.
        QMetaObject::invokeMethod(receiver, "onLoaclFileDownloaded", Qt::DirectConnection,
                                  Q_ARG(QString, QString()), Q_ARG(QStringList, outcome.first),
                                  Q_ARG(QStringList, outcome.second));
    });
    // Set only after the connection is made, so that even a very short check cannot finish
    // unnoticed.
    watcher->setFuture(QtConcurrent::run(splitByAvailability, files));
}
