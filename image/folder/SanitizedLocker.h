#pragma once

#include <QReadWriteLock>

// The system's Qt is not built with ThreadSanitizer: QReadWriteLock, QSemaphore and
// QThread::wait() synchronise through futexes the sanitizer cannot see, so every hand-over
// through them would be reported as a race. These marks tell it about those hand-overs; a
// sanitizer run then reports only real races. Outside such a build they compile to nothing.
#if defined(__SANITIZE_THREAD__)
#define PHOTO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PHOTO_THREAD_SANITIZER 1
#endif
#endif

#ifdef PHOTO_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

inline void markSyncAcquired(const void *sync)
{
#ifdef PHOTO_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(sync));
#else
    Q_UNUSED(sync)
#endif
}

inline void markSyncReleased(const void *sync)
{
#ifdef PHOTO_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(sync));
#else
    Q_UNUSED(sync)
#endif
}

// QReadLocker or QWriteLocker whose hold on the lock the sanitizer sees.
template<typename Locker> class SanitizedLocker
{
public:
    explicit SanitizedLocker(QReadWriteLock *lock)
        : m_locker(lock)
        , m_lock(lock)
    {
        markSyncAcquired(m_lock);
    }
    ~SanitizedLocker() { markSyncReleased(m_lock); }

    SanitizedLocker(const SanitizedLocker &) = delete;
    SanitizedLocker &operator=(const SanitizedLocker &) = delete;

private:
    Locker m_locker;
    QReadWriteLock *m_lock;
};

using SanitizedReadLocker = SanitizedLocker<QReadLocker>;
using SanitizedWriteLocker = SanitizedLocker<QWriteLocker>;
