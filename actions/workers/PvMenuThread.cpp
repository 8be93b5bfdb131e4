/*
 * Stores the file list and folder; destruction requests a stop before waiting.
 */
#include "actions/workers/PvMenuThread.h"

PvMenuThread::PvMenuThread(const QStringList &files, const QString &folder, QObject *parent)
    : QThread(parent)
    , m_files(files)
    , m_folder(folder)
{
}

PvMenuThread::~PvMenuThread()
{
    stop();
    wait();
}
