/*
 * Runs the desktop's URL opener as a pool task holding its own copy of the URL.
 */
#include "cloud/manager/OpenUrlAsync.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtConcurrent>

void openUrlAsync(const QUrl &url)
{
    QtConcurrent::run(QThreadPool::globalInstance(), [url] { QDesktopServices::openUrl(url); });
}
