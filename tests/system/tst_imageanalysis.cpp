// The classification manager over the real store file and the real linked kit with the staged
// package: what a task answers, what it keeps, and what it does when the kit or the upload
// records do not serve.
#include "foundation/core/SqliteStore.h"
#include "image/formats/ImageFormats.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/photokit/UnknownAgent.h"
#include "system/classify/ImageClassifyStore.h"
#include "system/classify/PImageAnalysisMgr.h"
#include "system/classify/PhotoAILib.h"
#include "tests/system/support/ClassifyFixtures.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The store, with the slices it was asked for.
class RecordingStore : public ImageClassifyStore
{
public:
    using ImageClassifyStore::ImageClassifyStore;
    // Records the number of codes returned, not the count asked for. The lock covers the append
    // alone, so the real lookup runs outside it.
    QList<int> lookup(const QStringList &files, int offset, int count) override
    {
        const QList<int> codes = ImageClassifyStore::lookup(files, offset, count);
        QMutexLocker lock(&m_lock);
        slices.append(codes.size());
        return codes;
    }
    // One entry per lookup, in call order. The tests read it without the lock, after the answer
    // has arrived.
    QList<int> slices;

private:
    QMutex m_lock;
};

// The arguments of one sigClassified signal. A default one, with an empty task id and no codes,
// stands for a timeout.
struct Answer
{
    QString taskId;
    QStringList files;
    QList<int> codes;
};

} // namespace

// Each test calls build() for a manager with its store and kit, then classify() to run one task to
// its answer. Rows are written after the answer, so tests poll rowCount() instead of reading it
// once. Calling build() again within a test keeps the folder and thus the store file, which shows
// what survives a restart.
class TestImageAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPictureIsClassifiedAndKept();
    void copiesShareOneRow();
    void renamedPictureKeepsItsCode();
    void slicesOfAHundred();
    void uploadedOnly();
    void kitNeverReady();
    void undecodablePictureGetsNoRow();
    void corruptStoreIsRepaired();
    void storeThatCannotOpen();

private:
    // A world whose kit becomes ready when the package is asked for, unless told otherwise.
    void build(bool kitAnswers = true, int readyWaitMs = 5000);
    Answer classify(const QStringList &files, bool uploadedOnly = false);
    QString picture(const QString &name, int hue);
    int rowCount();
    QString storePath() const
    {
        return m_folder->filePath(QStringLiteral("album/imageclassify.db"));
    }

    ImageFormats m_formats;
    // Declared before the objects that work on files inside it, so it is destroyed after them.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<platform::LinkedPhotoKitLibrary> m_kit;
    std::unique_ptr<FakeClassifyPluginHost> m_plugins;
    std::unique_ptr<PhotoAILib, platform::ReleaseUnknown> m_ai;
    std::unique_ptr<RecordingStore> m_store;
    FakeUploadCache m_uploads;
    std::unique_ptr<PImageAnalysisMgr> m_manager;
};

void TestImageAnalysis::init()
{
    // A new folder means a new store path, so no rows carry over from the previous test.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The upload records are a plain member that build() does not recreate, so they are reset
    // here.
    m_uploads.cached.clear();
    m_uploads.dropOne = false;
}

void TestImageAnalysis::cleanup()
{
    // Users go before what they use: the manager was built on the store and the library, and the
    // library on the plugin host and the kit.
    m_manager.reset();
    m_store.reset();
    m_ai.reset();
    m_plugins.reset();
    m_kit.reset();
}

void TestImageAnalysis::build(bool kitAnswers, int readyWaitMs)
{
    // Ends the previous manager before a second one opens the same store file.
    cleanup();
    m_kit = std::make_unique<platform::LinkedPhotoKitLibrary>(
        [] { return QStringLiteral(PHOTO_BRIVANE_FOLDER); });
    m_plugins = std::make_unique<FakeClassifyPluginHost>();
    // With false the package never loads, so the kit stays unready and the manager gives up after
    // readyWaitMs.
    m_plugins->loadsAtOnce = kitAnswers;
    m_ai.reset(new platform::UnknownAgent<PhotoAILib>(PhotoAILib::Services {
        *m_kit, m_formats, m_plugins.get(), [] { return QStringLiteral(PHOTO_BRIVANE_FOLDER); } }));
    m_store = std::make_unique<RecordingStore>(storePath());
    m_manager = std::make_unique<PImageAnalysisMgr>(
        PImageAnalysisMgr::Services { *m_ai, *m_store, m_uploads, readyWaitMs });
}

Answer TestImageAnalysis::classify(const QStringList &files, bool uploadedOnly)
{
    // Attached before the task starts, so the answer cannot slip by.
    QSignalSpy answers(m_manager.get(), &PictureClassifier::sigClassified);
    const QString taskId
        = m_manager->classifyFolderAsync(files, uploadedOnly, QStringLiteral("u1"));
    // On a timeout the empty answer makes the caller's comparison fail, instead of takeFirst()
    // running on an empty list.
    if (!answers.wait(20000))
        return {};
    const QList<QVariant> answer = answers.takeFirst();
    return { answer.at(0).toString(), answer.at(1).toStringList(),
             answer.at(2).value<QList<int>>() };
}

QString TestImageAnalysis::picture(const QString &name, int hue)
{
    const QString path = m_folder->filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    // An empty path tells that the drawing failed. The hue decides the code the tests expect: 10
    // gives 0, 33 gives 1, 100 gives 4, and the grey picture drawn with -1 gives -1.
    return drawHuePicture(path, hue) ? path : QString();
}

int TestImageAnalysis::rowCount()
{
    // The manager keeps its rows until its tasks ended; the count is read beside it.
    SqliteStore store;
    // Stays apart from 0, which means an existing table without rows. While the file or table is
    // not there yet the result is -1, and QTRY_COMPARE simply asks again.
    int rows = -1;
    if (!store.open(storePath(), false)
        || !store.count(ImageClassifyStore::kTable, QString(), {}, rows))
        return -1;
    return rows;
}

void TestImageAnalysis::newPictureIsClassifiedAndKept()
{
    build();
    const QStringList files
        = { picture(QStringLiteral("orange.jpg"), 33), picture(QStringLiteral("red.jpg"), 10),
            picture(QStringLiteral("grey.jpg"), -1),
            m_folder->filePath(QStringLiteral("missing.jpg")) };
    const Answer answer = classify(files);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(answer.taskId).hasMatch());
    QCOMPARE(answer.files, files);
    // Codes stand in the order of the files. The grey picture and the missing file both give -1,
    // which leaves two of the four to be stored.
    QCOMPARE(answer.codes, (QList<int> { 1, 0, -1, -1 }));
    // Stored after the answer: code 0 is kept too, -1 never.
    QTRY_COMPARE(rowCount(), 2);
    SqliteStore store;
    QVERIFY(store.open(storePath(), false));
    bool exists = false;
    QVERIFY(store.tableExists(ImageClassifyStore::kTable, exists) && exists);
    SqliteQuery schema;
    // sqlite_master holds the text of the CREATE TABLE statement, so the check below depends on
    // its exact wording, down to the two spaces.
    QVERIFY(store.select(QStringLiteral("sqlite_master"), schema, QStringLiteral("name = ?"),
                         { ImageClassifyStore::kTable }));
    QVERIFY(schema.stringField(QStringLiteral("sql"))
                .contains(QStringLiteral("classify INT  DEFAULT -1")));
    SqliteQuery rows;
    // Of the two rows only the one for orange.jpg has code 1, so the fields read next belong to
    // it.
    QVERIFY(store.select(ImageClassifyStore::kTable, rows, QStringLiteral("classify = ?"), { 1 }));
    QCOMPARE(rows.stringField(QStringLiteral("suffix")), QStringLiteral("jpg"));
    QCOMPARE(rows.stringField(QStringLiteral("fsha")).size(), 40);
}

void TestImageAnalysis::copiesShareOneRow()
{
    build();
    const QString first = picture(QStringLiteral("a/orange.jpg"), 33);
    QCOMPARE(classify({ first }).codes, QList<int> { 1 });
    // The row must be in the file before build() replaces the manager, or the second run would
    // have nothing to find.
    QTRY_COMPARE(rowCount(), 1);
    // Folder, name and the suffix's letter case all differ; only the content is the same.
    const QString copy = m_folder->filePath(QStringLiteral("b/copy.JPG"));
    QDir().mkpath(QFileInfo(copy).path());
    QVERIFY(QFile::copy(first, copy));
    // A kit that is never ready: the codes can only come from the store.
    build(false, 200);
    QCOMPARE(classify({ copy, first }).codes, (QList<int> { 1, 1 }));
    QCOMPARE(rowCount(), 1);
    // The store object is new since the second build(), so this is the only lookup: one slice
    // holding both files.
    QCOMPARE(m_store->slices, QList<int> { 2 });
}

void TestImageAnalysis::renamedPictureKeepsItsCode()
{
    build();
    const QString before = picture(QStringLiteral("green.jpg"), 100);
    QCOMPARE(classify({ before }).codes, QList<int> { 4 });
    QTRY_COMPARE(rowCount(), 1);
    // The suffix changes from jpg to jpeg as well, so neither path nor suffix may decide whether
    // the row is found.
    const QString after = m_folder->filePath(QStringLiteral("elsewhere/renamed.jpeg"));
    QDir().mkpath(QFileInfo(after).path());
    QVERIFY(QFile::rename(before, after));
    build(false, 200);
    QCOMPARE(classify({ after }).codes, QList<int> { 4 });
}

void TestImageAnalysis::slicesOfAHundred()
{
    build();
    QStringList files;
    for (int i = 0; i < 250; ++i)
        files.append(m_folder->filePath(QStringLiteral("none%1.jpg").arg(i)));
    const Answer answer = classify(files);
    QCOMPARE(answer.codes.size(), 250);
    QCOMPARE(answer.codes.count(-1), 250);
    // 250 files make two full slices and a last one of 50. Files that do not exist still take
    // their place in a slice.
    QCOMPARE(m_store->slices, (QList<int> { 100, 100, 50 }));
}

void TestImageAnalysis::uploadedOnly()
{
    build();
    const QString uploaded = picture(QStringLiteral("uploaded.jpg"), 33);
    const QString local = picture(QStringLiteral("local.jpg"), 100);
    m_uploads.cached = QStringList { uploaded };
    // Hue 100 gives code 4 when it is classified, so -1 here means that the picture was left out,
    // not that the kit had no answer for it.
    QCOMPARE(classify({ uploaded, local }, true).codes, (QList<int> { 1, -1 }));
    QCOMPARE(m_uploads.askedUser, QStringLiteral("u1"));
    QTRY_COMPARE(rowCount(), 1);
    // Upload records that do not answer for every file: no codes at all.
    m_uploads.dropOne = true;
    const Answer answer = classify({ uploaded, local }, true);
    QCOMPARE(answer.files.size(), 2);
    // The files are still listed but there is no code for them, unlike a list of -1, so codes may
    // be indexed by file only after checking its size.
    QVERIFY(answer.codes.isEmpty());
}

void TestImageAnalysis::kitNeverReady()
{
    build();
    const QString known = picture(QStringLiteral("known.jpg"), 33);
    QCOMPARE(classify({ known }).codes, QList<int> { 1 });
    QTRY_COMPARE(rowCount(), 1);
    build(false, 500);
    const QString unknown = picture(QStringLiteral("unknown.jpg"), 100);
    QElapsedTimer waited;
    waited.start();
    // The stored code is still delivered when the kit fails; only the new picture falls back to
    // -1.
    QCOMPARE(classify({ known, unknown }).codes, (QList<int> { 1, -1 }));
    // The limit is 500 ms; 450 leaves some slack for timers.
    QVERIFY(waited.elapsed() >= 450);
    // The plugin host is new since the second build(), so this shows one request for the package
    // during the whole wait.
    QCOMPARE(m_plugins->requests, QStringList { QStringLiteral("brivane 1") });
    // The count is already 1, so polling would succeed at once; the pause gives a wrongly written
    // row time to appear.
    QTest::qWait(100);
    QCOMPARE(rowCount(), 1);
}

void TestImageAnalysis::undecodablePictureGetsNoRow()
{
    build();
    const QString broken = m_folder->filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    // The kit is ready in this test, so -1 comes from the picture itself.
    QCOMPARE(classify({ broken }).codes, QList<int> { -1 });
    QTest::qWait(100);
    // Expects 0 and not -1: the store file and its table exist although nothing was kept.
    QCOMPARE(rowCount(), 0);
}

void TestImageAnalysis::corruptStoreIsRepaired()
{
    // The bad file has to be in place before build() creates the store, and its folder does not
    // exist yet.
    QDir().mkpath(QFileInfo(storePath()).path());
    QFile corrupt(storePath());
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray(4096, 'x'));
    corrupt.close();
    build();
    const QString path = picture(QStringLiteral("orange.jpg"), 33);
    QCOMPARE(classify({ path }).codes, QList<int> { 1 });
    // A count of 1 needs a readable database at the same path where 4096 letters stood before.
    QTRY_COMPARE(rowCount(), 1);
}

// A file where the store's folder should be: nothing is found or kept, the answer still comes.
void TestImageAnalysis::storeThatCannotOpen()
{
    QFile blocker(m_folder->filePath(QStringLiteral("album")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    build();
    const QString path = picture(QStringLiteral("orange.jpg"), 33);
    QCOMPARE(classify({ path }).codes, QList<int> { 1 });
    // Nothing could be kept from the first run, so this code comes from the kit again.
    QCOMPARE(classify({ path }).codes, QList<int> { 1 });
    // The store is asked in both runs and returns one code per file even though it cannot open.
    QCOMPARE(m_store->slices, (QList<int> { 1, 1 }));
    // The blocking file must not be removed to make room for the folder.
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

QTEST_GUILESS_MAIN(TestImageAnalysis)
#include "tst_imageanalysis.moc"
