#pragma once

#include "foundation/services/PictureClassifier.h"

#include <QMutex>
#include <QWaitCondition>
#include <atomic>

class ImageClassifyStore;
class PhotoAILib;
class UploadCheck;

// The AI categories of picture lists for the browser: a task on the global pool looks the
// pictures up in the store by content, classifies the rest through the photo kit once it is
// ready, answers with sigClassified on this object's thread and then stores the new codes.
//
// GUI thread. The services must outlive the manager; it ends a waiting task's wait and waits for
// its running tasks when it goes.
class PImageAnalysisMgr : public PictureClassifier
{
    Q_OBJECT

public:
    static constexpr int kSliceSize = 100;
    static constexpr int kDefaultReadyWaitMs = 15000;

    struct Services
    {
        PhotoAILib &ai;
        ImageClassifyStore &store;
        UploadCheck &uploads;
        // How long a task waits for the photo kit to become ready.
        int readyWaitMs = kDefaultReadyWaitMs;
    };

    explicit PImageAnalysisMgr(const Services &services, QObject *parent = nullptr);
    ~PImageAnalysisMgr() override;

    // The task id: 32 lower-case hexadecimal digits.
    QString classifyFolderAsync(const QStringList &files, bool uploadedOnly,
                                const QString &userId) override;
    int classifyCodeToGroup(int code) const override;

signals:
    // Ends the tasks' waits for the photo kit.
    void stopping();

private:
    void runTask(const QString &taskId, const QStringList &files, bool uploadedOnly,
                 const QString &userId);
    QList<int> lookupAll(const QStringList &files);
    bool waitUntilReady();
    void taskEnded();

    Services m_services;
    std::atomic<bool> m_stopping { false };
    QMutex m_tasksLock;
    QWaitCondition m_tasksEnded;
    int m_runningTasks = 0;
};
