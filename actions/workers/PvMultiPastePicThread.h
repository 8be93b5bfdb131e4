#pragma once

#include "actions/seams/ClipboardFiles.h"
#include "actions/workers/PvMenuThread.h"

#include <QMutex>
#include <QSet>
#include <atomic>

// Copies or moves the files read from the clipboard into a folder, each under a free copy name
// when its own name is taken there; never over an existing entry.
class PvMultiPastePicThread : public PvMenuThread
{
    Q_OBJECT

public:
    PvMultiPastePicThread(const ClipboardFiles &clipboard, const QString &folder,
                          QObject *parent = nullptr);

    // The folders that moved files came from; read after finished().
    QSet<QString> touchedFolders() const;
    // Files that were neither copied nor moved; read after finished().
    int filesFailed() const { return m_filesFailed; }

protected:
    void run() override;

private:
    void pasteClipboardFiles(const QString &folder);
    bool pasteOne(const QString &source, const QString &folder);

    const bool m_cut;
    mutable QMutex m_touchedMutex;
    QSet<QString> m_touchedFolders;
    std::atomic<int> m_filesFailed { 0 };
};
