/*
 * Runs ImageDirectory against real temporary folders and checks which files it lists, in which
 * order, and when it lists them again. Listing passes run on another thread and end in
 * filesRefreshed, so a test creates its signal spy before init and then waits on it. Where the
 * order or the timing must be controlled, a fake order provider replaces the real one and shares a
 * state object with the test, which uses it to hold a pass, slow it down or count it.
 */
#include "foundation/folders/FolderOrderKind.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <sys/stat.h>

namespace {

// Limit for a single wait, generous because a passing test stops waiting as soon as the signal or
// semaphore arrives.
constexpr int kWaitMs = 10000;

// What a fake order shares with its test. Everything but the counters is set before init.
struct FakeOrderState
{
    QStringList fileManagerOrder;
    // Makes the provider report the cloud drive's cache, where sortedColumn and forwardSort decide
    // the order instead of fileManagerOrder.
    bool cloudDriveCache = false;
    quint16 sortedColumn = 0;
    int forwardSort = 1;
    // Number of calls, counted from the first, that stop at the gate. With 1, call 1 waits and
    // call 2 runs through; with 0 none waits, since call numbers start at 1.
    int gatedCalls = 0;
    // Extra duration of a call in milliseconds, used to keep a pass running while the model is
    // destroyed.
    int passMs = 0;
    // Gains one permit for each call that has started, so a test can block until a pass is really
    // inside the query.
    QSemaphore entered;
    QSemaphore gate;
    std::atomic<int> calls { 0 };
    std::atomic<bool> passEnded { false };
    // Stays at -1 until setOrderKind is called, which lets a test tell "nothing recorded" from a
    // recorded kind or direction.
    std::atomic<int> recordedKind { -1 };
    std::atomic<int> recordedDescending { -1 };
};

// Stands in for the file manager. It answers from the shared state and records what the model
// tells it, and because the state is held by shared pointer, the test can still read the results
// after the model and its provider are gone.
class FakeOrderProvider : public FolderOrderProvider
{
public:
    explicit FakeOrderProvider(std::shared_ptr<FakeOrderState> state)
        : m_state(std::move(state))
    {
    }

    // Runs on the listing thread. The order of steps matters: the call is counted before entered
    // is released, so a test that has acquired entered already sees the new count, and the gate
    // comes after that, so the test can act while the pass is held. An empty result makes the
    // model fall back to listing the folder by itself.
    QStringList explorerOrderedFiles(const QString &, const QStringList &) override
    {
        m_state->passEnded = false;
        const int call = ++m_state->calls;
        m_state->entered.release();
        if (call <= m_state->gatedCalls)
            m_state->gate.acquire();
        if (m_state->passMs > 0)
            QThread::msleep(ulong(m_state->passMs));
        // Set as the last step, so a true value after the model's destruction shows that the
        // destructor waited for this call.
        m_state->passEnded = true;
        return m_state->fileManagerOrder;
    }
    void setOrderKind(int kind, int descending) override
    {
        m_state->recordedKind = kind;
        m_state->recordedDescending = descending;
    }
    bool isCloudDriveCache() const override { return m_state->cloudDriveCache; }
    void sortKey(quint16 *sortedColumn, int *forwardSort) const override
    {
        *sortedColumn = m_state->sortedColumn;
        *forwardSort = m_state->forwardSort;
    }
    QStringList listPictureFilesWithEntryList(const QString &, const QStringList &) const override
    {
        return {};
    }
    QStringList sortedSubFolders(const QString &) const override { return {}; }

private:
    std::shared_ptr<FakeOrderState> m_state;
};

// The lambda holds its own reference to the state, so every provider it makes counts into the same
// object, however often the factory is called.
ImageDirectory::OrderProviderFactory fakeOrder(const std::shared_ptr<FakeOrderState> &state)
{
    return [state] { return std::make_unique<FakeOrderProvider>(state); };
}

// Creates or overwrites a file of exactly the given size. With the default size the write of
// nothing returns 0 and still counts as success, which is enough where only names matter.
bool writeFile(const QString &path, int size = 0)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
}

// Opens for reading and writing because write-only access would truncate the file, and the size
// set by writeFile has to survive for the size ordering.
bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

class TestImageDirectory : public QObject
{
    Q_OBJECT

private:
    ImageFormats m_formats;

    // Waits until the spy has seen count signals in total since its creation, not count further
    // ones: after a first refresh, the next one is awaited with 2. Each wait runs the event loop
    // and may take up to kWaitMs, so the limit applies per signal rather than to the whole call.
    static bool waitForRefresh(QSignalSpy &spy, int count = 1)
    {
        while (spy.count() < count) {
            if (!spy.wait(kWaitMs))
                return false;
        }
        return true;
    }

private slots:
    // The production order: no file-manager window shows a temporary folder, so the lister
    // lists it by itself in natural order.
    void listsPicturesInNaturalOrder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the last suffix decides, so archive.jpg.zip is no picture, while the hidden file is
        // expected in the list. The files are empty, so the contents play no part.
        for (const char *name :
             { "img10.jpg", "img2.jpg", "IMG3.JPG", ".hidden.png", "notes.txt", "archive.jpg.zip" })
            QVERIFY(writeFile(dir.filePath(name)));
        // The link, the folder and the pipe all carry a picture suffix, yet none may be listed:
        // only regular files count.
        QVERIFY(QFile::link(dir.filePath("img2.jpg"), dir.filePath("link.jpg")));
        QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);

        ImageDirectory model(m_formats);
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        QVERIFY(model.init(dir.path(), true, false));
        QVERIFY(waitForRefresh(refreshed));

        // Digits compare as numbers and letter case is ignored, giving 2, 3, 10; a plain text
        // comparison would put IMG3.JPG and img10.jpg first.
        QCOMPARE(model.files(),
                 QStringList({ ".hidden.png", "img2.jpg", "IMG3.JPG", "img10.jpg" }));
        QCOMPARE(model.absolutePath(), dir.path());
        QCOMPARE(model.absoluteFilePath("img2.jpg"), dir.filePath("img2.jpg"));
        QVERIFY(model.hasFileWithSuffix("JPG"));
        // Only .hidden.png can satisfy this, so hidden files take part in the suffix check too.
        QVERIFY(model.hasFileWithSuffix("png"));
        QVERIFY(!model.hasFileWithSuffix("gif"));
    }

    void followsTheFileManagerOrder()
    {
        QTemporaryDir dir;
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" })
            QVERIFY(writeFile(dir.filePath(name)));
        auto state = std::make_shared<FakeOrderState>();
        // Deliberately not the natural order, so a model that ignored the provider would fail the
        // comparison.
        state->fileManagerOrder = QStringList { "c.jpg", "a.jpg", "b.jpg" };

        ImageDirectory model(m_formats, fakeOrder(state));
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        model.init(dir.path(), true, false);
        QVERIFY(waitForRefresh(refreshed));
        QCOMPARE(model.files(), state->fileManagerOrder);
    }

    // A folder the lister lists by itself is in natural ascending order, and its record must say
    // so; the file manager's order leaves the record to the file manager's sort.
    void listingByItselfRecordsNameOrder_data()
    {
        QTest::addColumn<QStringList>("fileManagerOrder");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("descending");
        // An empty file manager order forces the model's own listing, which must record ByName
        // with descending 0. The other row expects both values untouched at -1.
        QTest::newRow("listed by itself") << QStringList() << int(ByName) << 0;
        QTest::newRow("file manager's order") << QStringList { "b.jpg", "a.jpg" } << -1 << -1;
    }
    void listingByItselfRecordsNameOrder()
    {
        QFETCH(QStringList, fileManagerOrder);
        QFETCH(int, kind);
        QFETCH(int, descending);
        QTemporaryDir dir;
        for (const char *name : { "a.jpg", "b.jpg" })
            QVERIFY(writeFile(dir.filePath(name)));
        auto state = std::make_shared<FakeOrderState>();
        state->fileManagerOrder = fileManagerOrder;

        ImageDirectory model(m_formats, fakeOrder(state));
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        model.init(dir.path(), true, false);
        QVERIFY(waitForRefresh(refreshed));
        QCOMPARE(state->recordedKind.load(), kind);
        QCOMPARE(state->recordedDescending.load(), descending);
    }

    // Both ways of losing the last picture must still announce a refresh but leave the old list in
    // place.
    void emptiedFolderKeepsTheList_data()
    {
        QTest::addColumn<bool>("removeFolder");
        QTest::newRow("file removed") << false;
        QTest::newRow("folder removed") << true;
    }
    void emptiedFolderKeepsTheList()
    {
        QFETCH(bool, removeFolder);
        QTemporaryDir root;
        const QString path = root.filePath("pictures");
        QVERIFY(QDir(root.path()).mkdir("pictures"));
        QVERIFY(writeFile(path + "/a.jpg"));

        ImageDirectory model(m_formats);
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        model.init(path, true, true);
        QVERIFY(waitForRefresh(refreshed));
        QCOMPARE(model.files(), QStringList({ "a.jpg" }));

        // One picture only, so every pass after the change sees an empty or missing folder.
        if (removeFolder)
            QVERIFY(QDir(path).removeRecursively());
        else
            QVERIFY(QFile::remove(path + "/a.jpg"));
        // The first refresh is already counted, so 2 means one more pass after the removal.
        QVERIFY(waitForRefresh(refreshed, 2));
        QCOMPARE(model.files(), QStringList({ "a.jpg" }));
    }

    // A missing folder must still end in filesRefreshed, or whoever waits for the first listing
    // would wait in vain. With no earlier list to keep, the result is empty.
    void missingFolderStillRefreshes()
    {
        QTemporaryDir root;
        ImageDirectory model(m_formats);
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        model.init(root.filePath("absent"), true, true);
        QVERIFY(waitForRefresh(refreshed));
        QVERIFY(model.files().isEmpty());
    }

    void fileAddedToWatchedFolderAppears()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("img10.jpg")));
        ImageDirectory model(m_formats);
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        QSignalSpy changed(&model, &ImageDirectory::directoryRefreshed);
        model.init(dir.path(), true, true);
        QVERIFY(waitForRefresh(refreshed));

        QVERIFY(writeFile(dir.filePath("img2.jpg")));
        // Polls instead of waiting for a set number of refreshes, because one change in the folder
        // may trigger more than one pass.
        QTRY_COMPARE_WITH_TIMEOUT(model.files(), QStringList({ "img2.jpg", "img10.jpg" }), kWaitMs);
        QVERIFY(changed.count() >= 1);
    }

    // The first pass is held inside the file-manager query while watching is switched: only one
    // further pass may follow. A second request would start a third pass as soon as the second
    // ends, before the model is destroyed.
    void requestsDuringAPassRelistOnce_data()
    {
        QTest::addColumn<bool>("toggleOffAndOn");
        QTest::newRow("on twice in a row") << false;
        QTest::newRow("on, off, on: requests coalesce") << true;
    }
    void requestsDuringAPassRelistOnce()
    {
        QFETCH(bool, toggleOffAndOn);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.jpg")));
        auto state = std::make_shared<FakeOrderState>();
        state->gatedCalls = 1;
        {
            ImageDirectory model(m_formats, fakeOrder(state));
            QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
            model.init(dir.path(), true, false);
            // Blocks this thread without running the event loop, and returns only once the first
            // pass is inside the query. Switching watching any earlier could miss the pass it is
            // meant to overlap.
            QVERIFY(state->entered.tryAcquire(1, kWaitMs));

            model.setWatching(true);
            if (toggleOffAndOn)
                model.setWatching(false);
            model.setWatching(true);
            // The first pass is still held at the gate, so this list cannot have come from it.
            QCOMPARE(model.files(), QStringList({ "a.jpg" }));
            // One permit is enough, as only call 1 stops at the gate. It has to come before the
            // model leaves its scope, because destruction waits for the running pass.
            state->gate.release();
            QVERIFY(waitForRefresh(refreshed, 2));
        }
        // Read after the model is gone, so a third pass that had started would already be counted.
        QCOMPARE(state->calls.load(), 2);
    }

    // Turning watching on lists the folder before the call returns, so files() is compared without
    // waiting. Repeating the current setting does nothing, and only a real change from off to on
    // lists again.
    void watchingSwitchesOnlyOnAChange()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.jpg")));
        ImageDirectory model(m_formats);
        model.init(dir.path(), false, false);
        model.setWatching(false);
        QVERIFY(model.files().isEmpty());
        model.setWatching(true);
        QCOMPARE(model.files(), QStringList({ "a.jpg" }));

        QVERIFY(writeFile(dir.filePath("b.jpg")));
        model.setWatching(true);
        // No event loop has run since b.jpg was written, so no change notice can have updated the
        // list; a second name here would mean that the repeated call had listed again.
        QCOMPARE(model.files(), QStringList({ "a.jpg" }));
        model.setWatching(false);
        model.setWatching(true);
        QCOMPARE(model.files().size(), 2);
    }

    void destructionWaitsForTheRunningPass()
    {
        QTemporaryDir dir;
        auto state = std::make_shared<FakeOrderState>();
        state->passMs = 800;
        auto model = std::make_unique<ImageDirectory>(m_formats, fakeOrder(state));
        model->init(dir.path(), true, true);
        // Makes sure the pass is running before the model is destroyed; otherwise there might be
        // nothing to wait for.
        QVERIFY(state->entered.tryAcquire(1, kWaitMs));
        model.reset();
        QVERIFY(state->passEnded);
        QCOMPARE(state->calls.load(), 1);
    }

    // In the cloud drive's cache the lister lists nothing itself; the drive's stored column and
    // direction order the model's own list, and ties fall back to natural order in the same
    // direction.
    void cloudDriveOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("forward");
        QTest::addColumn<QStringList>("expected");
        // c.gif has 10 bytes, a.png and b.jpg have 3, and both img files have 1. Largest first
        // turns the ties round as well, so b.jpg precedes a.png and img10.jpg precedes img2.jpg.
        QTest::newRow("size forward: largest first")
            << 3 << 1 << QStringList { "c.gif", "b.jpg", "a.png", "img10.jpg", "img2.jpg" };
        QTest::newRow("size backward: smallest first")
            << 3 << 0 << QStringList { "img2.jpg", "img10.jpg", "a.png", "b.jpg", "c.gif" };
        QTest::newRow("name forward")
            << 0 << 1 << QStringList { "a.png", "b.jpg", "c.gif", "img2.jpg", "img10.jpg" };
        QTest::newRow("name backward")
            << 0 << 0 << QStringList { "img10.jpg", "img2.jpg", "c.gif", "b.jpg", "a.png" };
        // Forward is 0 here, yet the names ascend: an unknown column ignores the stored direction.
        QTest::newRow("unknown column sorts by name")
            << 5 << 0 << QStringList { "a.png", "b.jpg", "c.gif", "img2.jpg", "img10.jpg" };
        // The suffixes ascend as gif, jpg, png, and the three jpg files follow natural order among
        // themselves.
        QTest::newRow("type forward")
            << 2 << 1 << QStringList { "c.gif", "b.jpg", "img2.jpg", "img10.jpg", "a.png" };
        // Both img files share minute 4. Here the tie ascends by name although the times descend,
        // unlike in the size row that puts the largest first.
        QTest::newRow("modified forward: newest first")
            << 1 << 1 << QStringList { "img2.jpg", "img10.jpg", "b.jpg", "c.gif", "a.png" };
        QTest::newRow("modified backward: oldest first")
            << 1 << 0 << QStringList { "a.png", "c.gif", "b.jpg", "img10.jpg", "img2.jpg" };
    }
    void cloudDriveOrder()
    {
        QFETCH(int, column);
        QFETCH(int, forward);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // Taken once, so equal minutes give exactly equal times, and set a day back so that all of
        // them lie in the past.
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        const struct
        {
            const char *name;
            int size;
            int minutes;
        } files[] = { { "a.png", 3, 1 },
                      { "b.jpg", 3, 3 },
                      { "c.gif", 10, 2 },
                      { "img10.jpg", 1, 4 },
                      { "img2.jpg", 1, 4 } };
        for (const auto &file : files) {
            // The time is set after the contents, since writing would change it again.
            QVERIFY(writeFile(dir.filePath(file.name), file.size));
            QVERIFY(setModified(dir.filePath(file.name), base.addSecs(60 * file.minutes)));
        }
        auto state = std::make_shared<FakeOrderState>();
        state->cloudDriveCache = true;
        state->sortedColumn = quint16(column);
        state->forwardSort = forward;

        ImageDirectory model(m_formats, fakeOrder(state));
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        model.init(dir.path(), true, false);
        QVERIFY(waitForRefresh(refreshed));
        QCOMPARE(model.files(), expected);
    }

    void listingsOfOtherFolders()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("x10.png")));
        QVERIFY(writeFile(dir.filePath("x9.png")));
        QVERIFY(writeFile(dir.filePath("x.txt")));
        QVERIFY(QDir(dir.path()).mkdir("sub10"));
        QVERIFY(QDir(dir.path()).mkdir("sub9"));
        QTemporaryDir own;

        ImageDirectory model(m_formats);
        // Before init the model returns nothing, even for a folder that holds pictures.
        QVERIFY(model.listPictureFilesFiltered(dir.path()).isEmpty());
        QSignalSpy refreshed(&model, &ImageDirectory::filesRefreshed);
        // The model's own folder is empty, so the names found below can only come from the folder
        // passed as argument.
        model.init(own.path(), true, false);
        QVERIFY(waitForRefresh(refreshed));
        QCOMPARE(model.listPictureFilesFiltered(dir.path()), QStringList({ "x9.png", "x10.png" }));
        QCOMPARE(model.sortedSubFolders(dir.path()), QStringList({ "sub9", "sub10" }));
    }
};

// These tests need an event loop for signals and timers but no GUI classes, so a core application
// is enough.
QTEST_GUILESS_MAIN(TestImageDirectory)
#include "tst_imagedirectory.moc"
