/*
 * Checks how service addresses are put together from a domain manager's answers, and how those
 * answers are read from a JSON file. The address cases hang a manager from their own stack on the
 * application object, change its table and compare what a builder returns before and after. Some
 * builders keep their first usable text for the process, so the order of steps inside those cases
 * matters. The file cases ask FileDomainMgr directly and also count the log lines it adds. The
 * application object must exist before any case runs, because frame() hands it out.
 */
#include "foundation/network/FileDomainMgr.h"
#include "foundation/network/ServiceUrls.h"
#include "platform/suite/KCoreApplication.h"
#include "platform/suite/KDomainMgr.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LogFile.h"

#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A domain manager answering from a table the test changes.
class MapDomainMgr : public KDomainMgr
{
public:
    // A key that was never set yields an empty string, the same as one set to an empty text. The
    // result is returned by value, so it stays usable after the lock is released.
    QString getDomainUrl(const QString &key) const override
    {
        QMutexLocker lock(&m_mutex);
        return m_urls.value(key);
    }
    // Replaces the text of a key that is already there, which lets a case change an answer while
    // other threads are asking.
    void set(const QString &key, const QString &url)
    {
        QMutexLocker lock(&m_mutex);
        m_urls.insert(key, url);
    }

private:
    // Mutable because getDomainUrl() is const and still has to lock.
    mutable QMutex m_mutex;
    QHash<QString, QString> m_urls;
};

// The cast holds only because main() builds a KCoreApplication as the application object; with a
// plain QCoreApplication it would be undefined behaviour.
KCoreApplication *frame()
{
    return static_cast<KCoreApplication *>(QCoreApplication::instance());
}

using Builder = QString (*)();

} // namespace

// Lets a builder travel through a test data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Builder)

// The cached builders keep their text for the process, so each case here fills a different
// one, and this executable runs apart from the others.
class TestServiceUrls : public QObject
{
    Q_OBJECT

private:
    // Installed by address for the whole run, so it is a member that lives as long as the test
    // object rather than a local of initTestCase().
    platform::FakeSettingsStore m_settings;

private slots:
    // The log library is found through the install root.
    void initTestCase()
    {
        m_settings.setValue(platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                            QStringLiteral(PHOTO_STAGE_DIR));
        platform::SettingsStore::setInstance(&m_settings);
    }
    void cleanupTestCase() { platform::SettingsStore::setInstance(nullptr); }
    // Runs after each data row as well, even when a failed check left the case early. The managers
    // are locals of the cases, so a pointer left here would dangle in the next one.
    void cleanup() { frame()->setDomainMgr(nullptr); }

    void uncachedBuilders_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("withDomain");
        QTest::addColumn<QString>("withoutDomain");
        QTest::newRow("agreement") << Builder(cloudPicAgreementUrl) << "privacy"
                                   << "https://privacy.test/policies/agreements/cloudpic"
                                   << "/policies/agreements/cloudpic";
        QTest::newRow("feedback") << Builder(feedbackDomainUrl) << "get"
                                  << "https://get.test"
                                  << "";
        QTest::newRow("help") << Builder(helpDocumentUrl) << "tessaly_link"
                              << "https://tessaly_link.test/l/sboxslujmmfd"
                              << "/l/sboxslujmmfd";
    }
    void uncachedBuilders()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, key);
        QFETCH(QString, withDomain);
        QFETCH(QString, withoutDomain);

        QCOMPARE(builder(), withoutDomain);
        MapDomainMgr manager;
        frame()->setDomainMgr(&manager);
        QCOMPARE(builder(), withoutDomain);
        manager.set(key, QStringLiteral("https://%1.test").arg(key));
        QCOMPARE(builder(), withDomain);
        manager.set(key, QString());
        QCOMPARE(builder(), withoutDomain);
    }

    void domainUrlFallsBackWithoutAnAnswer()
    {
        QCOMPARE(domainUrl(QStringLiteral("vaf"), QStringLiteral("fallback")),
                 QStringLiteral("fallback"));
        MapDomainMgr manager;
        frame()->setDomainMgr(&manager);
        QCOMPARE(domainUrl(QStringLiteral("vaf"), QStringLiteral("fallback")),
                 QStringLiteral("fallback"));
        manager.set(QStringLiteral("vaf"), QStringLiteral("https://a.test"));
        QCOMPARE(domainUrl(QStringLiteral("vaf"), QStringLiteral("fallback")),
                 QStringLiteral("https://a.test"));
    }

    // The "%1" must come through unfilled, and the port must stay part of the address.
    void userPanelPageKeepsItsPlaceholder()
    {
        MapDomainMgr manager;
        manager.set(QStringLiteral("personallocal"), QStringLiteral("https://panel.test:8443"));
        frame()->setDomainMgr(&manager);
        QCOMPARE(userPanelPageUrl(),
                 QStringLiteral("https://panel.test:8443/addons/photo/mui/%1/index.html"));
    }

    // An empty answer must not be kept, or the second comparison would still see an empty text.
    // The first real address is kept: neither another domain nor a removed manager changes it
    // afterwards.
    void albumApiBaseIsKeptOnceTheDomainIsKnown()
    {
        MapDomainMgr manager;
        frame()->setDomainMgr(&manager);
        QCOMPARE(cloudAlbumApiBase(), QString());
        manager.set(QStringLiteral("vaf"), QStringLiteral("https://album.test"));
        QCOMPARE(cloudAlbumApiBase(), QStringLiteral("https://album.test/cloud-album/api/v1"));
        manager.set(QStringLiteral("vaf"), QStringLiteral("https://other.test"));
        QCOMPARE(cloudAlbumApiBase(), QStringLiteral("https://album.test/cloud-album/api/v1"));
        frame()->setDomainMgr(nullptr);
        QCOMPARE(cloudAlbumApiBase(), QStringLiteral("https://album.test/cloud-album/api/v1"));
    }

    // Eight threads make the first call together; the manager's answer changes while they run,
    // so a fill that is not done once shows as two texts.
    void firstCallsFromManyThreadsAgree()
    {
        MapDomainMgr manager;
        manager.set(QStringLiteral("drive"), QStringLiteral("https://drive0.test"));
        frame()->setDomainMgr(&manager);
        constexpr int kThreads = 8;
        std::atomic<int> ready { 0 };
        std::atomic<bool> go { false };
        std::vector<QString> results(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The loop counter is captured by value because it changes while the threads start;
            // the rest is shared by reference and outlives the joins below.
            threads.emplace_back([&, i] {
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                // Each thread writes only its own element and the vector is already at full size,
                // so the results need no lock.
                results[size_t(i)] = driveDomainUrl();
            });
        }
        // Releasing the threads only after all eight have reported in makes their first calls
        // overlap as closely as possible.
        while (ready.load() < kThreads)
            std::this_thread::yield();
        go = true;
        manager.set(QStringLiteral("drive"), QStringLiteral("https://drive1.test"));
        // All threads are joined before the first comparison, since a failing QCOMPARE returns at
        // once and would destroy threads that are still joinable.
        for (std::thread &thread : threads)
            thread.join();
        for (const QString &result : results)
            QCOMPARE(result, driveDomainUrl());
        // Either address is right, depending on whether the first call came before or after the
        // change.
        QVERIFY(driveDomainUrl() == QLatin1String("https://drive0.test")
                || driveDomainUrl() == QLatin1String("https://drive1.test"));
    }

    void domainFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("logged");
        QTest::newRow("valid") << QByteArray("{\"vaf\": \"https://album.test\"}")
                               << "https://album.test"
                               << "";
        QTest::newRow("port") << QByteArray("{\"vaf\": \"https://127.0.0.1:8443\"}")
                              << "https://127.0.0.1:8443"
                              << "";
        // Empty content stands for no file at all: domainFile() skips writing it, and no load
        // message is expected.
        QTest::newRow("missing") << QByteArray() << ""
                                 << "";
        QTest::newRow("array") << QByteArray("[\"https://album.test\"]") << ""
                               << "domains malformed";
        QTest::newRow("plain http") << QByteArray("{\"vaf\": \"http://h\"}") << ""
                                    << "domain refused";
        QTest::newRow("path") << QByteArray("{\"vaf\": \"https://h/x\"}") << ""
                              << "domain refused";
        QTest::newRow("empty") << QByteArray("{\"vaf\": \"\"}") << ""
                               << "domain refused";
        QTest::newRow("user info") << QByteArray("{\"vaf\": \"https://u:p@h\"}") << ""
                                   << "domain refused";
        QTest::newRow("not text") << QByteArray("{\"vaf\": 7}") << ""
                                  << "domain refused";
    }
    void domainFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QFETCH(QString, logged);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("domains.json"));
        if (!content.isEmpty()) {
            // The inner scope closes the file, so its content is on disk before the manager reads
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Earlier cases write to the same log, so only lines added after this count are looked at.
        const int linesBefore = logFileLines().size();
        FileDomainMgr manager(path);
        QCOMPARE(manager.getDomainUrl(QStringLiteral("vaf")), expected);
        QCOMPARE(manager.getDomainUrl(QStringLiteral("absent")), QString());
        const QStringList newLines = logFileLines().mid(linesBefore);
        if (logged.isEmpty()) {
            QCOMPARE(newLines.filter(QStringLiteral("FileDomainMgr::load")).size(), 0);
        } else {
            // Exactly one line is expected across the construction and both lookups, so a refusal
            // must not be logged again for each question.
            QCOMPARE(newLines.filter(logged).size(), 1);
        }
    }

    void domainFileBelowTheInstallRoot()
    {
        QCOMPARE(FileDomainMgr::defaultPath(),
                 QStringLiteral(PHOTO_STAGE_DIR) + QStringLiteral("/corebin/domains.json"));
        QVERIFY(QFileInfo::exists(FileDomainMgr::defaultPath()));
        // The staged file ships without addresses; scripts/run.sh writes its services' into it.
        const QString album
            = FileDomainMgr(FileDomainMgr::defaultPath()).getDomainUrl(QStringLiteral("vaf"));
        // Both states of the staged file pass: no address yet, or one that meets the manager's own
        // rule for a base address.
        QVERIFY2(album.isEmpty() || FileDomainMgr::isUsableBaseUrl(album), qPrintable(album));
    }
};

int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestServiceUrls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serviceurls.moc"
