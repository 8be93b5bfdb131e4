#include "browser/folders/GetSubDirThread.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 10000;

// One report of the thread.
struct Report
{
    QString path;
    int subFolderCount;
    int index;
    int indent;
};

// A sub-folder of the fixture: every third holds a picture, every fifth a sub-folder of its own,
// the rest are empty leaves.
bool holdsPicture(int n)
{
    return n % 3 == 0;
}
bool holdsSubFolder(int n)
{
    return n % 5 == 0;
}

} // namespace

class TestSubDirs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }
    void cleanupTestCase() { setDpiScaleFactorOverride(0); }

    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_directory.reset(new ImageDirectory(m_formats));
        QVERIFY(m_directory->init(m_dir->path(), true, false));
    }
    void cleanup() { m_directory.reset(); }

    // Up to "maxlist" sub-folders every one is reported; above it, leaves without pictures are
    // left out. Reports follow the folder order, count on from the caller's position without gaps,
    // and sit one level deeper than the caller.
    void reportsSubFoldersInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("levelIndent");
        QTest::newRow("at maxlist") << 200 << 1.0 << 8;
        QTest::newRow("above maxlist") << 201 << 1.0 << 8;
        QTest::newRow("scaled") << 3 << 1.5 << 12;
    }
    void reportsSubFoldersInOrder()
    {
        QFETCH(int, count);
        QFETCH(qreal, scale);
        QFETCH(int, levelIndent);
        setDpiScaleFactorOverride(scale);
        const bool leavesDropped = count > 200;
        QList<Report> expected;
        for (int n = 1; n <= count; ++n) {
            const QString child = m_dir->filePath(QStringLiteral("d%1").arg(n));
            QVERIFY(QDir().mkdir(child));
            if (holdsPicture(n))
                QVERIFY(QFile(child + "/p.jpg").open(QIODevice::WriteOnly));
            if (holdsSubFolder(n))
                QVERIFY(QDir().mkdir(child + "/inner"));
            if (!leavesDropped || holdsPicture(n) || holdsSubFolder(n))
                expected.append({ child, holdsSubFolder(n) ? 1 : 0, 0, 0 });
        }
        const int callerIndex = 7;
        const int callerIndent = 24;

        const QList<Report> reports = listSubFolders(callerIndex, callerIndent, false);
        setDpiScaleFactorOverride(1.0);

        QCOMPARE(reports.size(), expected.size());
        for (int i = 0; i < reports.size(); ++i) {
            QCOMPARE(reports[i].path, expected[i].path);
            QCOMPARE(reports[i].subFolderCount, expected[i].subFolderCount);
            QCOMPARE(reports[i].index, callerIndex + 1 + i);
            QCOMPARE(reports[i].indent, callerIndent + levelIndent);
        }
    }

    // Hidden folders are not listed, and plain files are never taken for folders.
    void hiddenFoldersAndFilesAreLeftOut()
    {
        QVERIFY(QDir().mkdir(m_dir->filePath(".hidden")));
        QVERIFY(QDir().mkdir(m_dir->filePath("shown")));
        QVERIFY(QFile(m_dir->filePath("file.jpg")).open(QIODevice::WriteOnly));
        const QList<Report> reports = listSubFolders(0, 16, false);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().path, m_dir->filePath("shown"));
    }

    // A stop before the start and a folder that cannot be listed only finish.
    void onlyFinishes_data()
    {
        QTest::addColumn<bool>("stopFirst");
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("stopped") << true << true;
        QTest::newRow("missing folder") << false << false;
    }
    void onlyFinishes()
    {
        QFETCH(bool, stopFirst);
        QFETCH(bool, folderExists);
        for (int n = 0; n < 5; ++n)
            QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("d%1").arg(n))));
        if (!folderExists)
            m_listedPath = m_dir->filePath("absent");
        QVERIFY(listSubFolders(0, 16, stopFirst).isEmpty());
        QCOMPARE(m_finishedCount, 1);
    }

private:
    // Runs one listing of the fixture folder to its end and returns its reports, which arrive
    // queued on this thread as they do for the tree.
    QList<Report> listSubFolders(int index, int indent, bool stopFirst)
    {
        const QString path = m_listedPath.isEmpty() ? m_dir->path() : m_listedPath;
        m_listedPath.clear();
        GetSubDirThread thread(m_settings, m_directory, path, index, indent);
        QList<Report> reports;
        m_finishedCount = 0;
        connect(&thread, &GetSubDirThread::subDirPath, this,
                [&](const QString &child, int subFolderCount, int childIndex, int childIndent) {
                    reports.append({ child, subFolderCount, childIndex, childIndent });
                });
        connect(&thread, &GetSubDirThread::subDirFinished, this, [this] { ++m_finishedCount; });
        if (stopFirst)
            thread.stop();
        thread.start(QThread::InheritPriority);
        // The end comes after every report, through the same queue.
        if (!QTest::qWaitFor([this] { return m_finishedCount > 0; }, kWaitMs))
            return {};
        return reports;
    }

    ImageFormats m_formats;
    platform::FakeSettingsStore m_store;
    PSettings m_settings { m_store };
    std::unique_ptr<QTemporaryDir> m_dir;
    QSharedPointer<ImageDirectory> m_directory;
    QString m_listedPath;
    int m_finishedCount = 0;
};

QTEST_MAIN(TestSubDirs)
#include "tst_subdirs.moc"
