/*
 * Checks what registerCloudSharedObjects puts into the singleton registry, which thread those
 * objects live on, and how clearAll takes them down again. The registry is shared by the tests, so
 * cleanup empties it after each one and the next starts with nothing registered. The tests then
 * compare thread affinity, destruction order and object identity across registration, teardown and
 * repeated registration.
 */
#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/UserInfoReaderTool.h"
#include "cloud/manager/CloudSharedObjects.h"
#include "cloud/queues/HttpGetThumbnail.h"
#include "cloud/threads/SharedThread.h"
#include "foundation/core/SingleObjMgr.h"

#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QThread>

class TestSharedObjects : public QObject
{
    Q_OBJECT

private:
    SingleObjMgr *registry() const { return SingleObjMgr::instance(); }

private slots:
    // QtTest runs this after a failed test too, so a QCOMPARE that returns early leaves no running
    // thread behind for the next test.
    void cleanup() { registry()->clearAll(); }

    void nothingRegisteredBeforeStartUp()
    {
        QCOMPARE(registry()->getObject("SharedThread"), nullptr);
        QCOMPARE(sharedNetworkThread(), nullptr);
    }

    void toolsStayOnTheirThreadWithoutSharedThread()
    {
        UserInfoReaderTool reader;
        HttpGetThumbnail thumbnails;
        QCOMPARE(reader.thread(), QThread::currentThread());
        QCOMPARE(thumbnails.thread(), QThread::currentThread());
    }

    void startUpRegistersTheFourServices()
    {
        registerCloudSharedObjects(*registry());
        QThread *shared = sharedNetworkThread();
        QVERIFY(shared != nullptr);
        QVERIFY(shared->isRunning());
        QVERIFY(shared != QThread::currentThread());

        QVERIFY(qobject_cast<SharedThread *>(registry()->getObject("SharedThread")));
        auto *reader
            = qobject_cast<UserInfoReaderTool *>(registry()->getObject("UserInfoReaderTool"));
        auto *thumbnails
            = qobject_cast<HttpGetThumbnail *>(registry()->getObject("HttpGetThumbnail"));
        auto *http = qobject_cast<CommonHttpReq *>(registry()->getObject("CommonHttpReq"));
        QVERIFY(reader && thumbnails && http);
        QCOMPARE(reader->thread(), shared);
        QCOMPARE(thumbnails->thread(), shared);
        QCOMPARE(http->thread(), QThread::currentThread());
        QVERIFY(http->networkAccess() != nullptr);
        // The registry object itself moves to the shared thread on registration; the teardown test
        // checks that clearAll brings it back to the caller's thread.
        QCOMPARE(registry()->thread(), shared);
    }

    void teardownOrderAndThreadStopped()
    {
        registerCloudSharedObjects(*registry());
        // QPointer becomes null when the thread object is deleted, so the later check never
        // dereferences a dangling pointer.
        QPointer<QThread> shared = sharedNetworkThread();
        QMutex mutex;
        QStringList died;
        bool threadFinished = false;
        // A functor connected without a context object runs in the thread that emits the signal.
        // The plain bool is therefore written on the shared thread, and reading it below relies on
        // clearAll having waited for that thread to end.
        connect(shared.data(), &QThread::finished, [&] { threadFinished = true; });
        for (const char *name :
             { "SharedThread", "UserInfoReaderTool", "CommonHttpReq", "HttpGetThumbnail" }) {
            // These handlers run on whichever thread destroys the object, so appends to the list
            // can come from two threads and need the mutex. The order of connecting has no bearing
            // on the order recorded.
            connect(registry()->getObject(name), &QObject::destroyed, [&mutex, &died, name] {
                QMutexLocker lock(&mutex);
                died.append(QString::fromLatin1(name));
            });
        }

        registry()->clearAll();
        // The two objects living on the shared thread go first, then the one on the main thread.
        // SharedThread goes last, since the others need its thread for as long as they exist.
        QCOMPARE(died,
                 QStringList({ "UserInfoReaderTool", "HttpGetThumbnail", "CommonHttpReq",
                               "SharedThread" }));
        QVERIFY(threadFinished);
        QVERIFY2(shared.isNull(), "the thread owner deletes its joined thread");
        QCOMPARE(sharedNetworkThread(), nullptr);
        QCOMPARE(registry()->thread(), QThread::currentThread());
    }

    void registerAgainAfterTeardown()
    {
        registerCloudSharedObjects(*registry());
        registry()->clearAll();
        registerCloudSharedObjects(*registry());
        QVERIFY(sharedNetworkThread() != nullptr);
        QCOMPARE(registry()->getObject("UserInfoReaderTool")->thread(), sharedNetworkThread());
    }

    void secondRegistrationKeepsTheFirstObjects()
    {
        registerCloudSharedObjects(*registry());
        QObject *thread = registry()->getObject("SharedThread");
        QObject *http = registry()->getObject("CommonHttpReq");
        registerCloudSharedObjects(*registry());
        // The first objects are still alive here, so equal addresses prove that the second call
        // replaced nothing.
        QCOMPARE(registry()->getObject("SharedThread"), thread);
        QCOMPARE(registry()->getObject("CommonHttpReq"), http);
    }
};

QTEST_GUILESS_MAIN(TestSharedObjects)
#include "tst_sharedobjects.moc"
