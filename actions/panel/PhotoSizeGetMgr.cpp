/*
 * Decodes picture sizes one at a time on a private thread. A request stores its path under the
 * lock and posts doPendding, which moves the path from m_pending to m_current, reads it without
 * the lock, then posts itself again if another path has arrived. One shared reader is created on
 * demand and torn down when the application quits.
 */
#include "actions/panel/PhotoSizeGetMgr.h"

#include "actions/panel/PictureSizeSource.h"
#include "foundation/core/LogFacade.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

namespace {

constexpr int kQuitWaitMs = 2000;

// The program's reader and what it is made from; guarded by its own mutex because instance()
// may be called from any thread.
struct ProgramReader
{
    QMutex lock;
    PictureSizeSource *source = nullptr;
    QPointer<PhotoSizeGetMgr> reader;
    bool made = false;
    bool quitting = false;
};

ProgramReader &programReader()
{
    static ProgramReader program;
    return program;
}

} // namespace

PhotoSizeGetMgr::PhotoSizeGetMgr(PictureSizeSource &source)
    : m_source(source)
    , m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("PhotoSizeGetMgr"));
    m_thread->start(QThread::InheritPriority);
    // Makes the queued doPendding calls run on m_thread; Qt refuses to move an object that has a
    // parent.
    moveToThread(m_thread);
}

PhotoSizeGetMgr::~PhotoSizeGetMgr()
{
    if (m_thread && stop(kQuitWaitMs))
        delete m_thread;
}

PhotoSizeGetMgr *PhotoSizeGetMgr::instance()
{
    ProgramReader &program = programReader();
    QMutexLocker locker(&program.lock);
    // A call that comes before the source or the application object exists leaves made unset, so a
    // later call can still create the reader.
    if (!program.made && !program.quitting && program.source && QCoreApplication::instance()) {
        program.made = true;
        program.reader = new PhotoSizeGetMgr(*program.source);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(), &PhotoSizeGetMgr::onApplicationQuit);
    }
    return program.quitting ? nullptr : program.reader.data();
}

void PhotoSizeGetMgr::setDefaultSource(PictureSizeSource *source)
{
    ProgramReader &program = programReader();
    QMutexLocker locker(&program.lock);
    program.source = source;
}

// Deleting a QThread that still runs aborts the program, so a reader whose decode outlasts the
// wait is left to the end of the process.
void PhotoSizeGetMgr::onApplicationQuit()
{
    ProgramReader &program = programReader();
    PhotoSizeGetMgr *reader = nullptr;
    {
        // Only the flag and the pointer are taken under the lock. Holding it during the wait would
        // block callers of instance() for up to 2000 ms.
        QMutexLocker locker(&program.lock);
        program.quitting = true;
        reader = program.reader.data();
    }
    if (!reader)
        return;
    if (!reader->stop(kQuitWaitMs)) {
        logWriteFmt(2, "", 0, "PhotoSizeGetMgr::onApplicationQuit", "photo",
                    "a picture is still being read; the reader is left to the process end",
                    kLogEnd);
        return;
    }
    delete reader->m_thread;
    // Cleared so that the destructor does not stop and delete the thread a second time.
    reader->m_thread = nullptr;
    delete reader;
}

void PhotoSizeGetMgr::request(const QString &path)
{
    QMutexLocker locker(&m_lock);
    if (path == m_current || path == m_pending)
        return;
    m_pending = path;
    // A running read picks up m_pending when it ends, so no call is posted here.
    if (!m_current.isEmpty())
        return;
    locker.unlock();
    QMetaObject::invokeMethod(this, &PhotoSizeGetMgr::doPendding, Qt::QueuedConnection);
}

bool PhotoSizeGetMgr::stop(int waitMs)
{
    m_thread->quit();
    return m_thread->wait(static_cast<unsigned long>(waitMs));
}

void PhotoSizeGetMgr::doPendding()
{
    QString path;
    {
        QMutexLocker locker(&m_lock);
        // Two quick requests, A then B, post two calls: the first reads B, the second finds
        // nothing waiting and returns here.
        if (!m_current.isEmpty() || m_pending.isEmpty())
            return;
        m_current = m_pending;
        m_pending.clear();
        path = m_current;
    }
    if (!m_source.isFileLocallyAvailable(path)) {
        // Needed on this path too: with m_current left set, later requests would wait forever.
        queueNextRead();
        return;
    }
    const QSize size = m_source.decodedSize(path);
    queueNextRead();
    if (size.isValid())
        emit sigFinished(path, size);
}

void PhotoSizeGetMgr::queueNextRead()
{
    QMutexLocker locker(&m_lock);
    m_current.clear();
    const bool more = !m_pending.isEmpty();
    locker.unlock();
    // Queued, not called: doPendding emits its size after this returns, so a direct call would
    // delay that signal until the next read is over.
    if (more)
        QMetaObject::invokeMethod(this, &PhotoSizeGetMgr::doPendding, Qt::QueuedConnection);
}
