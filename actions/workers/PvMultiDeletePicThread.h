#pragma once

#include "actions/workers/PvMenuThread.h"

#include <QList>
#include <atomic>

class TopMenuCloud;

namespace platform {
class Trash;
}

// Moves local pictures to the trash (a file that would not go is tried once more after the
// others), or has the cloud manager delete cloud pictures.
class PvMultiDeletePicThread : public PvMenuThread
{
    Q_OBJECT

public:
    PvMultiDeletePicThread(const QStringList &files, const QString &folder, bool cloud,
                           const QList<qint64> &cloudIds, platform::Trash &trash,
                           TopMenuCloud &cloudManager, QObject *parent = nullptr);

    // Local files that stayed outside the trash after both passes; read after finished().
    int filesLeft() const { return m_filesLeft; }

protected:
    void run() override;

private:
    QStringList trashEach(const QStringList &files);

    const bool m_cloud;
    const QList<qint64> m_cloudIds;
    platform::Trash &m_trash;
    TopMenuCloud &m_cloudManager;
    std::atomic<int> m_filesLeft { 0 };
};
