#pragma once

#include "actions/workers/PvMenuThread.h"

// Copies the pictures into a folder, each under "name(1).suffix", "name(2).suffix", ... when its
// name is taken there. Once started it copies every file: the stop flag is not consulted.
class PvSaveImageThread : public PvMenuThread
{
    Q_OBJECT

public:
    PvSaveImageThread(const QStringList &files, const QString &folder, QObject *parent = nullptr);

protected:
    void run() override;

private:
    void saveOne(const QString &file);
};
