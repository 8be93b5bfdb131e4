/*
 * Checks a process-wide registry that finds objects by exact name and deletes them in ascending
 * priority when clearAll runs. The tests hand it tracked objects, call clearAll and compare the
 * order, and in one case the thread, in which DeathLog saw them die. The registry is shared by the
 * slots, so cleanup empties it after each one. The settings store has to be installed before the
 * first log line is written, which initTestCase takes care of.
 */
#include "foundation/core/SingleObjMgr.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LogFile.h"

#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QThread>

// Records the order in which objects die, from whichever thread they die on.
class DeathLog
{
public:
    // Creates a plain QObject when none is given. The log does not own what it tracks, and the
    // connection captures this, so the log must still exist when a tracked object dies.
    QObject *track(const QString &name, QObject *object = nullptr)
    {
        if (object == nullptr)
            object = new QObject;
        // With no context object the lambda runs directly on the thread that deletes the object,
        // so currentThread() below is the thread of death.
        QObject::connect(object, &QObject::destroyed, [this, name] {
            QMutexLocker lock(&m_mutex);
            m_names.append(name);
            m_threads.append(QThread::currentThread());
        });
        return object;
    }
    QStringList names() const
    {
        QMutexLocker lock(&m_mutex);
        return m_names;
    }
    QThread *threadOf(const QString &name) const
    {
        // Names and threads are appended together under the lock, so one index fits both lists. An
        // unknown name gives nullptr.
        QMutexLocker lock(&m_mutex);
        const int index = m_names.indexOf(name);
        return index < 0 ? nullptr : m_threads.at(index);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_names;
    QList<QThread *> m_threads;
};

class TestSingleObjMgr : public QObject
{
    Q_OBJECT

private:
    SingleObjMgr *registry() const { return SingleObjMgr::instance(); }
    platform::FakeSettingsStore m_settings;

private slots:
    // The log library is found through the install root before the first line is written.
    void initTestCase()
    {
        m_settings.setValue(platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                            QStringLiteral(PHOTO_STAGE_DIR));
        platform::SettingsStore::setInstance(&m_settings);
    }
    // The store is a member of this test object, so the global pointer is cleared before the
    // member goes.
    void cleanupTestCase() { platform::SettingsStore::setInstance(nullptr); }
    // Runs after every slot, so names and priorities released here can be used again by the next
    // one.
    void cleanup() { registry()->clearAll(); }

    void oneRegistryPerProcess()
    {
        QVERIFY(registry() != nullptr);
        QCOMPARE(SingleObjMgr::instance(), registry());
    }

    void lookupByExactName()
    {
        QCOMPARE(registry()->getObject("Lookup"), nullptr);
        QObject *object = new QObject;
        registry()->addObject("Lookup", object, 7);
        QCOMPARE(registry()->getObject("Lookup"), object);
        QCOMPARE(registry()->getObject("lookup"), nullptr);
        QCOMPARE(registry()->getObject("LOOKUP"), nullptr);
        QCOMPARE(registry()->getObject("Lookup "), nullptr);
    }

    void releasesInAscendingPriority()
    {
        DeathLog log;
        // Added as 10000, 10, 2000, 400, so neither the order of adding nor its reverse could
        // produce the expected 10, 400, 2000, 10000.
        registry()->addObject("Late", log.track("Late"), 10000);
        registry()->addObject("First", log.track("First"), 10);
        registry()->addObject("Third", log.track("Third"), 2000);
        registry()->addObject("Second", log.track("Second"), 400);
        registry()->clearAll();
        QCOMPARE(log.names(), QStringList({ "First", "Second", "Third", "Late" }));
        QCOMPARE(registry()->getObject("First"), nullptr);
    }

    void duplicateNameChangesNothing()
    {
        DeathLog log;
        QObject *first = log.track("Http");
        registry()->addObject("Http", first, 2000);
        registry()->addObject("Thumbs", log.track("Thumbs"), 400);
        QObject *second = log.track("HttpAgain");
        // Had the repeated name taken over priority 5, Http would die before Thumbs at 400. It
        // keeps 2000 and dies after it.
        registry()->addObject("Http", second, 5);

        QCOMPARE(registry()->getObject("Http"), first);
        registry()->clearAll();
        QCOMPARE(log.names(), QStringList({ "Thumbs", "Http" }));
        // The registry refused this object, so it still belongs to the test. It is deleted after
        // the comparison because its death also goes into the log.
        delete second;
    }

    void sharedPriorityReleasesOnlyTheLaterName()
    {
        DeathLog log;
        QObject *displaced = log.track("Displaced");
        // QPointer turns null when its object is deleted, so it can be tested without touching
        // freed memory.
        QPointer<QObject> guard(displaced);
        registry()->addObject("Displaced", displaced, 42);
        // The second object takes over the teardown entry for priority 42. The first stays
        // reachable by name but no longer has an entry that would delete it.
        registry()->addObject("Winner", log.track("Winner"), 42);
        registry()->clearAll();
        QCOMPARE(log.names(), QStringList({ "Winner" }));
        QVERIFY(guard);
        QCOMPARE(registry()->getObject("Displaced"), displaced);

        // A second pass finds no teardown entry for it either.
        registry()->clearAll();
        QVERIFY(guard);

        // The displaced object is never released: a warning keeps that leak visible.
        const QStringList warnings = logFileLines().filter("[2] SingleObjMgr::addObject photo:");
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains("priority:42") && warnings.first().contains("Displaced")
                     && warnings.first().contains("Winner"),
                 qPrintable(warnings.first()));
    }

    void clearAllOnEmptyAndTwiceIsHarmless()
    {
        registry()->clearAll();
        DeathLog log;
        registry()->addObject("Once", log.track("Once"), 1);
        registry()->clearAll();
        // An entry left behind by the first pass would be deleted twice here; the log must show a
        // single death.
        registry()->clearAll();
        QCOMPARE(log.names(), QStringList({ "Once" }));
    }

    void nameIsFreeAgainAfterClearAll()
    {
        registry()->addObject("Reused", new QObject, 3);
        registry()->clearAll();
        QObject *next = new QObject;
        // A leftover entry would make this a duplicate name, which is ignored, and the lookup
        // would not return the new object.
        registry()->addObject("Reused", next, 3);
        QCOMPARE(registry()->getObject("Reused"), next);
    }

    void objectOnRunningThreadDiesThereBeforeClearAllReturns()
    {
        QThread worker;
        worker.start();
        DeathLog log;
        QObject *remote = log.track("Remote");
        // An object can only be pushed away from the thread it lives on, so tracking comes first
        // and the move after it.
        remote->moveToThread(&worker);
        registry()->addObject("Remote", remote, 1);
        registry()->addObject("Local", log.track("Local"), 2);

        registry()->clearAll();
        // Remote has the lower priority and must be dead before Local is touched. Posting its
        // deletion without waiting could put Local first or leave Remote out of the list.
        QCOMPARE(log.names(), QStringList({ "Remote", "Local" }));
        QCOMPARE(log.threadOf("Remote"), &worker);
        QCOMPARE(log.threadOf("Local"), QThread::currentThread());
        // A QThread must not be destroyed while it runs, so the worker is stopped and waited for
        // before it leaves scope.
        worker.quit();
        QVERIFY(worker.wait(5000));
    }

    void objectOnStoppedThreadIsStillReleased()
    {
        QThread stopped;
        stopped.start();
        stopped.quit();
        QVERIFY(stopped.wait(5000));
        DeathLog log;
        QObject *orphan = log.track("Orphan");
        // The thread's event loop has already ended, so a deletion posted to it would not be
        // carried out and a wait for it would not return. The registry has to release the object
        // another way.
        orphan->moveToThread(&stopped);
        registry()->addObject("Orphan", orphan, 1);
        registry()->clearAll();
        QCOMPARE(log.names(), QStringList({ "Orphan" }));
    }

    void nullObjectIsAbsent()
    {
        // A null object looks the same as an unknown name, and clearAll must get past whatever the
        // call stored.
        registry()->addObject("Null", nullptr, 9);
        QCOMPARE(registry()->getObject("Null"), nullptr);
        registry()->clearAll();
    }
};

QTEST_GUILESS_MAIN(TestSingleObjMgr)
#include "tst_singleobjmgr.moc"
