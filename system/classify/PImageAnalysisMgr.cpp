/*
 * Classifies pictures on the global thread pool and answers through a signal. classifyFolderAsync
 * counts and queues a task and returns its id at once; runTask takes stored codes first, gives the
 * remaining local files to the photo kit, posts the answer and then stores the new codes. Tasks
 * use this object until they end, so the destructor waits for the count that taskEnded() lowers.
 */
#include "system/classify/PImageAnalysisMgr.h"

#include "foundation/services/UploadCheck.h"
#include "foundation/settings/KAsyncTask.h"
#include "platform/files/LocalAvailability.h"
#include "system/classify/ClassifyCodeGroups.h"
#include "system/classify/ImageClassifyStore.h"
#include "system/classify/PhotoAILib.h"

#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

PImageAnalysisMgr::PImageAnalysisMgr(const Services &services, QObject *parent)
    : PictureClassifier(parent)
    , m_services(services)
{
}

PImageAnalysisMgr::~PImageAnalysisMgr()
{
    // The flag must be set before the signal. In the other order a task could connect after the
    // signal, still read false and hold up the destructor until its timeout.
    m_stopping = true;
    emit stopping();
    QMutexLocker lock(&m_tasksLock);
    while (m_runningTasks > 0)
        m_tasksEnded.wait(&m_tasksLock);
}

QString PImageAnalysisMgr::classifyFolderAsync(const QStringList &files, bool uploadedOnly,
                                               const QString &userId)
{
    const QString taskId = QUuid::createUuid().toString(QUuid::Id128);
    {
        // Counted before it is queued, so the destructor also waits for a task that has not
        // started.
        QMutexLocker lock(&m_tasksLock);
        ++m_runningTasks;
    }
    QThreadPool::globalInstance()->start(
        new MultiHelper::KAsyncTask([this, taskId, files, uploadedOnly, userId] {
            runTask(taskId, files, uploadedOnly, userId);
            taskEnded();
        }),
        0);
    return taskId;
}

int PImageAnalysisMgr::classifyCodeToGroup(int code) const
{
    return ::classifyCodeToGroup(code);
}

void PImageAnalysisMgr::taskEnded()
{
    QMutexLocker lock(&m_tasksLock);
    --m_runningTasks;
    m_tasksEnded.wakeAll();
}

void PImageAnalysisMgr::runTask(const QString &taskId, const QStringList &files, bool uploadedOnly,
                                const QString &userId)
{
    QList<int> codes;
    QStringList batch;
    QList<int> positions;
    QList<int> classified;
    const QList<bool> flags
        = uploadedOnly ? m_services.uploads.uploadCachedFlags(userId, files) : QList<bool>();
    // Flags of another length cannot be matched to the files, so the answer then goes out with no
    // codes.
    if (!uploadedOnly || flags.size() == files.size()) {
        codes = lookupAll(files);
        for (int i = 0; i < codes.size(); ++i) {
            // A stored code is kept even for a file that is not uploaded; the flag limits only
            // what is newly classified.
            if (codes.at(i) >= 0 || (uploadedOnly && !flags.at(i)))
                continue;
            if (platform::isFileLocallyAvailable(files.at(i))) {
                // positions maps the batch back to the files: with codes 4, -1, -1 and the second
                // file not local, batch holds the third file and positions holds 2.
                batch.append(files.at(i));
                positions.append(i);
            }
        }
        // An empty batch ends the test first, so a task with nothing to classify does not wait for
        // the kit.
        if (!batch.isEmpty() && waitUntilReady() && codes.size() == files.size()) {
            classified = m_services.ai.classify(batch);
            if (classified.size() == batch.size()) {
                for (int k = 0; k < batch.size(); ++k)
                    codes[positions.at(k)] = classified.at(k);
            }
        }
    }
    // Queued to this object's thread; a manager that goes meanwhile drops the answer.
    QMetaObject::invokeMethod(
        this, [this, taskId, files, codes] { emit sigClassified(taskId, files, codes); },
        Qt::AutoConnection);
    if (!classified.isEmpty() && classified.size() == batch.size())
        m_services.store.store(batch, classified);
}

QList<int> PImageAnalysisMgr::lookupAll(const QStringList &files)
{
    QList<int> codes;
    // Slices are appended in order, so codes line up with files, and kSliceSize bounds the hashes
    // in one query.
    for (int offset = 0; offset < files.size(); offset += kSliceSize)
        codes += m_services.store.lookup(files, offset, kSliceSize);
    return codes;
}

// The photo kit initialises on the GUI thread; this task waits for it in an event loop of its
// own on its pool thread.
bool PImageAnalysisMgr::waitUntilReady()
{
    if (m_services.ai.isReady())
        return true;
    QEventLoop loop;
    // Queued so that quit runs inside exec(); a direct call before exec() would be lost.
    connect(&m_services.ai, &PhotoAILib::sigUpdate, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    connect(this, &PImageAnalysisMgr::stopping, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(m_services.readyWaitMs, &loop, &QEventLoop::quit);
    // Started after the connections, so an update raised at once still ends the wait.
    m_services.ai.startInit();
    if (!m_stopping)
        loop.exec();
    // Update, stop and timeout all end the loop alike, so readiness is asked again.
    return m_services.ai.isReady();
}
