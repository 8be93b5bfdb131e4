#pragma once

#include "actions/workers/PvMenuThread.h"

// Copies the pictures into a folder, each under "name(1).suffix", "name(2).suffix", ... when its
// name is taken there. Once started it copies every file: the stop flag is not consulted.
class PvSaveImageThread : public PvMenuThread
{
    Q_OBJECT

public:
    PvSaveImageThread(const QStringList &files, const QString &folder, QObject *parent = nullptr);

    // Files that were not copied; read after finished().
    int filesFailed() const { return m_filesFailed; }

protected:
    void run() override;

private:
    bool saveOne(const QString &file);

    std::atomic<int> m_filesFailed { 0 };
};
