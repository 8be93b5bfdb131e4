/*
 * Races the first log calls of the process from eight threads and checks that they share one table
 * and that each enabled call leaves exactly one line. Fake settings, registered before any call,
 * lead the writers to the staged library, and the fake's read count shows how often the table was
 * built. The two test slots depend on their order: the second checks the table that the first one
 * caused to be built.
 */
#include "foundation/core/LogFacade.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LogFile.h"

#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

using platform::FakeSettingsStore;
using platform::SettingsScope;
using platform::SettingsStore;

namespace {
const QString kInstallRootKey = QStringLiteral("6.0/Common/InstallRoot");
constexpr int kThreads = 8;

} // namespace

// The writers of the process, with the staged log library found through the install root.
// The library's table is built once per process, so this whole test is one scenario.
class TestLogWriters : public QObject
{
    Q_OBJECT

private:
    // Registered by address as the process-wide store, so it must stay alive until cleanupTestCase
    // has unregistered it.
    FakeSettingsStore m_settings;

private slots:
    void initTestCase()
    {
        m_settings.setValue(SettingsScope::User, kInstallRootKey, QStringLiteral(PHOTO_STAGE_DIR));
        SettingsStore::setInstance(&m_settings);
    }
    void cleanupTestCase() { SettingsStore::setInstance(nullptr); }

    void concurrentFirstCallsBuildOneTable()
    {
        QSemaphore start;
        std::atomic<int> ready { 0 };
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The index is captured by value because the loop variable moves on while the threads
            // run; the counter and the semaphore are shared by reference.
            threads.emplace_back(QThread::create([&, i] {
                ++ready;
                start.acquire();
                const QString name = QString::fromUtf8("Strand-%1-Ü").arg(i);
                logWriteFmt(2, "", 0, "TestLogWriters::narrow", "photo", "narrow %d [path:%s]", i,
                            "/tmp/p", kLogEnd);
                // The umlaut in the name shows that wide text reaches the file intact, and 0xBEEF
                // under %08X must come out padded as 0000BEEF.
                logWriteFmtW(2, "", 0, "TestLogWriters::wide", u"photo_userpanel",
                             u"wide %s 0x%08X", logText(name), 0xBEEFu, kLogEnd);
                logWriteFmt(3, "", 0, "TestLogWriters::narrow", "photo", "disabled level", kLogEnd);
            }));
            threads.back()->start();
        }
        // Holds the calls back until each thread has counted itself. A thread that has not yet
        // reached acquire still finds its permit, so none stays blocked.
        while (ready.load() < kThreads)
            QThread::yieldCurrentThread();
        start.release(kThreads);
        for (auto &thread : threads)
            QVERIFY(thread->wait(10000));

        QCOMPARE(m_settings.readCount(SettingsScope::User, kInstallRootKey), 1);
        const QStringList lines = logFileLines();
        // Each thread makes three calls, but the level 3 one is dropped: 8 threads leave 16 lines.
        QCOMPARE(lines.size(), 2 * kThreads);
        for (int i = 0; i < kThreads; ++i) {
            QCOMPARE(
                lines
                    .filter(
                        QString("[2] TestLogWriters::narrow photo: narrow %1 [path:/tmp/p]").arg(i))
                    .size(),
                1);
            QCOMPARE(lines
                         .filter(QString::fromUtf8(
                                     "[2] TestLogWriters::wide photo_userpanel: wide Strand-%1-Ü "
                                     "0x0000BEEF")
                                     .arg(i))
                         .size(),
                     1);
        }
        QVERIFY(lines.filter("disabled level").isEmpty());
    }

    void tableIsNotBuiltAgain()
    {
        // A later change of the install root reaches no writer: the table stays as built.
        m_settings.setValue(SettingsScope::User, kInstallRootKey, QStringLiteral("/nowhere"));
        logWriteFmt(1, "", 0, "TestLogWriters::tableIsNotBuiltAgain", "photo", "still %s", "here",
                    kLogEnd);
        QCOMPARE(m_settings.readCount(SettingsScope::User, kInstallRootKey), 1);
        QVERIFY(logFileLines().last().endsWith("still here"));
    }
};

QTEST_GUILESS_MAIN(TestLogWriters)
#include "tst_logwriters.moc"
