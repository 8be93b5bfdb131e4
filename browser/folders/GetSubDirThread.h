#pragma once

#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <atomic>

class ImageDirectory;
class PSettings;

// Lists the sub-folders of one folder of the folder tree and reports them one by one, in the
// folder model's order, so that the tree grows a level without blocking the window. A folder
// with more sub-folders than the setting "maxlist" leaves out its leaves without pictures.
class GetSubDirThread : public QThread
{
    Q_OBJECT

public:
    // index is the tree position of the listed folder, indent its row indent; the reports carry
    // the positions after it and the indent one level deeper.
    GetSubDirThread(const PSettings &settings, QSharedPointer<ImageDirectory> directory,
                    const QString &path, int index, int indent, QObject *parent = nullptr);
    // Asks the thread to stop and waits for it.
    ~GetSubDirThread() override;

    // The thread leaves at its next check and still reports subDirFinished.
    void stop();

signals:
    void subDirPath(const QString &path, int subFolderCount, int index, int indent);
    void subDirFinished();

protected:
    void run() override;

private:
    void reportSubFolders();

    const QSharedPointer<ImageDirectory> m_directory;
    const QString m_path;
    std::atomic<bool> m_stopRequested { false };
    const int m_maxList;
    int m_index;
    const int m_childIndent;
};
