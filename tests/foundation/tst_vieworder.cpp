/*
 * Checks that a folder's files are listed in the order its file manager window shows them, and
 * that the sort found there is kept in the record. Most tests describe windows as plain states in
 * a fake provider, which init() installs as the current one; they then ask PvFolderListTool for a
 * list and compare both the list and the record's sort. The desktop is asked before the windows,
 * the windows are walked in provider order, and a recorded sort serves when there is no window.
 * Two tests near the end clear the fake to reach the production provider.
 */
#include "foundation/folders/PvFolderListTool.h"
#include "platform/shell/FileManagerWindowProvider.h"
#include "platform/shell/XdgFileManagerWindows.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <vector>

using platform::FileManagerSortColumn;
using platform::FileManagerSortProperty;

namespace {

// What one fake window answers; copied out to a FileManagerWindow on every request, as a real
// provider hands out a fresh object per window.
struct FakeWindowState
{
    // 0 stands for no window: the walk passes over a window with this id, and a pointer value of 0
    // means that none is under the mouse.
    quintptr id = 0;
    bool activeView = true;
    bool folderView = true;
    QString folder;
    std::optional<FileManagerSortColumn> sort;
    // An empty optional means that the view refuses to answer, which differs from an engaged but
    // empty list, a view with no items.
    std::optional<QStringList> items;
    std::optional<QByteArray> stream;
};

// Holds its own copy of the state, so a window already handed out does not change when a test
// edits the provider afterwards.
class FakeWindow : public platform::FileManagerWindow
{
public:
    explicit FakeWindow(FakeWindowState state)
        : m_state(std::move(state))
    {
    }
    quintptr windowId() const override { return m_state.id; }
    bool hasActiveView() const override { return m_state.activeView; }
    bool hasFolderView() const override { return m_state.folderView; }
    QString folderPath() const override { return m_state.folder; }
    std::optional<FileManagerSortColumn> firstSortColumn() const override { return m_state.sort; }
    std::optional<QStringList> itemsInViewOrder() const override { return m_state.items; }
    std::optional<QByteArray> viewStateStream() const override { return m_state.stream; }

private:
    FakeWindowState m_state;
};

class FakeProvider : public platform::FileManagerWindowProvider
{
public:
    bool isAvailable() const override { return true; }
    int windowCount() const override { return int(windows.size()); }
    std::unique_ptr<platform::FileManagerWindow> window(int index) const override
    {
        // at() throws on an index outside windowCount() instead of reading past the end.
        return std::make_unique<FakeWindow>(windows.at(size_t(index)));
    }
    std::unique_ptr<platform::FileManagerWindow> desktopWindow() const override
    {
        return desktop ? std::make_unique<FakeWindow>(*desktop) : nullptr;
    }
    quintptr windowUnderPointer() const override { return pointer; }
    // The folder argument is ignored, so a recorded sort set by a test applies to whichever folder
    // is asked for.
    std::optional<FileManagerSortColumn> recordedSort(const QString &) const override
    {
        return recorded;
    }

    std::vector<FakeWindowState> windows;
    std::optional<FakeWindowState> desktop;
    quintptr pointer = 0;
    std::optional<FileManagerSortColumn> recorded;
};

// Lower case on purpose for the tests: B2.JPG gets through only because filters ignore case.
const QStringList kFilters = { "*.jpg" };

// Builds a 14-byte little-endian stream: two fixed 32-bit values at 0 and 4, the 16-bit column at
// 8 and the 32-bit direction at 10. The direction is therefore unaligned, which qToLittleEndian
// allows. Cutting the stream to 10 bytes keeps the column and loses the direction.
QByteArray sorrelStream(quint16 column, qint32 forward)
{
    QByteArray stream(14, '\0');
    uchar *data = reinterpret_cast<uchar *>(stream.data());
    qToLittleEndian<qint32>(3, data);
    qToLittleEndian<qint32>(1, data + 4);
    qToLittleEndian<quint16>(column, data + 8);
    qToLittleEndian<qint32>(forward, data + 10);
    return stream;
}

void writeFile(const QString &path)
{
    QFile file(path);
    // QVERIFY returns from the enclosing function on failure, so this helper must return void; the
    // failure is recorded, but the calling test carries on. The file is closed when the QFile goes
    // out of scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Lets the enum be the type of a test data column. The macro has to stand at global scope, hence
// its place after the namespace.
Q_DECLARE_METATYPE(FileManagerSortProperty)

class TestViewOrder : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase() and shared by the tests. Several expect its exact listing, so
    // another .jpg added here would break them.
    QTemporaryDir m_dir;
    FakeProvider m_provider;

    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A window over the fixture folder showing its files in the given order.
    FakeWindowState windowOf(quintptr id, const QStringList &names) const
    {
        // Sort and stream stay unset unless the test adds them. The names need not exist on disk;
        // one test relies on that with virtual.jpg.
        FakeWindowState state;
        state.id = id;
        state.folder = folder();
        QStringList items;
        for (const QString &name : names)
            items.append(path(name));
        state.items = items;
        return state;
    }

    static std::pair<int, int> kindOf(const PvFolderListTool &record)
    {
        // Starting from -1 makes a value that orderKind() did not write stand out from a real kind
        // or direction.
        int kind = -1;
        int descending = -1;
        record.orderKind(&kind, &descending);
        return { kind, descending };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Besides the plain pictures, the fixture has entries that must be left out: notes.txt
        // fails the filter, while sub.jpg, a folder, and link.jpg, a link, pass it by name and
        // must be rejected for what they are.
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg", "B2.JPG", "notes.txt" })
            writeFile(path(name));
        QVERIFY(QDir(folder()).mkdir("sub.jpg"));
        QVERIFY(QFile::link(path("a.jpg"), path("link.jpg")));
    }

    void init()
    {
        // Assigning a fresh provider drops the windows, pointer and recorded sort of the previous
        // row. The object keeps its address, so the pointer installed next stays valid for the
        // whole test.
        m_provider = FakeProvider();
        platform::FileManagerWindowProvider::setCurrent(&m_provider);
    }
    // Takes the fake out again, so the global pointer does not outlive the member it points to.
    void cleanup() { platform::FileManagerWindowProvider::setCurrent(nullptr); }

    void windowChoice_data()
    {
        QTest::addColumn<quintptr>("pointer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no window under the pointer: the first showing the folder")
            << quintptr(0) << QStringList { "c.jpg", "b.jpg" };
        // Window 20 comes first and shows the folder as well, yet it is passed over because the
        // pointer is on 30.
        QTest::newRow("pointer over the second: only it may match")
            << quintptr(30) << QStringList { "b.jpg", "c.jpg" };
        QTest::newRow("pointer over a window of another folder: none matches")
            << quintptr(10) << QStringList();
    }
    void windowChoice()
    {
        QFETCH(quintptr, pointer);
        QFETCH(QStringList, expected);
        FakeWindowState other = windowOf(10, { "a.jpg" });
        // By default the fixture folder is created inside the temporary path, so this also shows
        // that a parent folder does not count as a match.
        other.folder = QDir::tempPath();
        m_provider.windows
            = { other, windowOf(20, { "c.jpg", "b.jpg" }), windowOf(30, { "b.jpg", "c.jpg" }) };
        m_provider.pointer = pointer;
        PvFolderListTool record;
        QCOMPARE(record.explorerOrderedFiles(folder(), kFilters, false), expected);
    }

    // Windows that cannot answer are passed over, never taken for a match.
    void brokenWindowsAreSkipped()
    {
        FakeWindowState noId = windowOf(0, { "a.jpg" });
        FakeWindowState noView = windowOf(11, { "a.jpg" });
        noView.activeView = false;
        FakeWindowState noPath = windowOf(12, { "a.jpg" });
        noPath.folder.clear();
        FakeWindowState otherCase = windowOf(13, { "a.jpg" });
        otherCase.folder = folder().toUpper();
        // Each window that must be skipped offers a.jpg and the good one at the end offers c.jpg,
        // so a wrong match shows in the result. The upper-case path shows that folder paths are
        // compared with regard to case.
        m_provider.windows = { noId, noView, noPath, otherCase, windowOf(14, { "c.jpg" }) };
        PvFolderListTool record;
        QCOMPARE(record.listNormalFolderFile(folder(), kFilters), QStringList { "c.jpg" });
    }

    void desktopRouteWins()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // Stops the test before it creates files if the desktop lies outside the home directory.
        QVERIFY(desktop.startsWith(QDir::homePath()));
        QVERIFY(QDir().mkpath(desktop));
        writeFile(desktop + "/one.jpg");
        writeFile(desktop + "/two.jpg");
        FakeWindowState onDesktop;
        onDesktop.id = 1;
        onDesktop.folder = desktop;
        onDesktop.items = QStringList { desktop + "/two.jpg", desktop + "/one.jpg" };
        // The ordinary window shows the same folder in reverse order and has the pointer on it, so
        // it would win if the desktop were not asked first.
        FakeWindowState window = onDesktop;
        window.id = 2;
        window.items = QStringList { desktop + "/one.jpg", desktop + "/two.jpg" };
        m_provider.desktop = onDesktop;
        m_provider.windows = { window };
        m_provider.pointer = 2;
        PvFolderListTool record;
        // Items go in as full paths and come back as bare names. Lists with several entries need
        // the extra parentheses, because the preprocessor would split the macro argument at their
        // commas.
        QCOMPARE(
            record.explorerOrderedFiles(QFileInfo(desktop).absoluteFilePath(), kFilters, false),
            (QStringList { "two.jpg", "one.jpg" }));
        // The flag that skips the windows does not skip the desktop: the view order comes back
        // here too, not the order by name.
        QCOMPARE(record.explorerOrderedFiles(QFileInfo(desktop).absoluteFilePath(), kFilters, true),
                 (QStringList { "two.jpg", "one.jpg" }));
    }

    void plainListingSkipsTheWindows()
    {
        m_provider.windows = { windowOf(20, { "c.jpg", "b.jpg" }) };
        PvFolderListTool record;
        // Natural order without regard to case puts B2.JPG between b.jpg and c.jpg; by character
        // code it would come first.
        QCOMPARE(record.explorerOrderedFiles(folder(), kFilters, true),
                 (QStringList { "a.jpg", "b.jpg", "B2.JPG", "c.jpg" }));
    }

    // Folders, links, items without a file and names no filter matches stay out; filters ignore
    // case; an empty filter list keeps nothing.
    void viewItemsAreFiltered()
    {
        FakeWindowState window = windowOf(
            20, { "sub.jpg", "link.jpg", "virtual.jpg", "notes.txt", "B2.JPG", "a.jpg" });
        PvFolderListTool record;
        FakeWindow fake(window);
        // Two of the six items remain, and in view order: sorting by name would put a.jpg before
        // B2.JPG.
        QCOMPARE(record.readViewItems(&fake, kFilters), (QStringList { "B2.JPG", "a.jpg" }));
        QVERIFY(record.readViewItems(&fake, QStringList()).isEmpty());
        QVERIFY(record.readViewItems(nullptr, kFilters).isEmpty());
    }

    void sortColumnSetsTheRecord_data()
    {
        QTest::addColumn<FileManagerSortProperty>("property");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("kind");
        QTest::newRow("name") << FileManagerSortProperty::Name << false << int(ByName);
        QTest::newRow("size descending") << FileManagerSortProperty::Size << true << int(BySize);
        QTest::newRow("type") << FileManagerSortProperty::ItemType << false << int(ByType);
        QTest::newRow("created") << FileManagerSortProperty::DateCreated << true << int(ByCreated);
        QTest::newRow("modified") << FileManagerSortProperty::DateModified << false
                                  << int(ByModified);
        QTest::newRow("unknown column keeps the kind, follows its direction")
            << FileManagerSortProperty::Other << true << int(ByType);
    }
    void sortColumnSetsTheRecord()
    {
        QFETCH(FileManagerSortProperty, property);
        QFETCH(bool, descending);
        QFETCH(int, kind);
        FakeWindowState window = windowOf(20, { "a.jpg" });
        window.sort = FileManagerSortColumn { property, descending };
        m_provider.windows = { window };
        PvFolderListTool record;
        // Starts with the opposite direction, so a row passes only if the listing wrote the new
        // one. ByType is also the kind that the unknown column must leave in place.
        record.setOrderKind(ByType, descending ? 0 : 1);
        QCOMPARE(record.listNormalFolderFile(folder(), kFilters), QStringList { "a.jpg" });
        QCOMPARE(kindOf(record), std::make_pair(kind, descending ? 1 : 0));
    }

    // A view that does not hand its items over still tells its sort column.
    void itemsRefusedKeepTheSort()
    {
        FakeWindowState window = windowOf(20, {});
        // windowOf() has set an empty list, which would count as an answer; reset() turns it into
        // a refusal.
        window.items.reset();
        window.sort = FileManagerSortColumn { FileManagerSortProperty::Size, true };
        m_provider.windows = { window };
        PvFolderListTool record;
        QVERIFY(record.listNormalFolderFile(folder(), kFilters).isEmpty());
        QCOMPARE(kindOf(record), std::make_pair(int(BySize), 1));
    }

    void sorrelDiskStream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<quintptr>("pointer");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("forward");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("stored column and direction")
            << sorrelStream(3, 0) << quintptr(0) << 3 << 0 << QStringList();
        // Not just the column falls back: the stored direction 0 is discarded as well, and the
        // record ends at column 0, forward 1.
        QTest::newRow("column 7 is damage: name, forward")
            << sorrelStream(7, 0) << quintptr(0) << 0 << 1 << QStringList();
        // The cloud window is not under the pointer, but its stream still fills the record with 2
        // and 0. The walk then reaches window 20, whose items give c.jpg.
        QTest::newRow("pointer over another window: the walk goes on")
            << sorrelStream(2, 0) << quintptr(20) << 2 << 0 << QStringList { "c.jpg" };
        // Ten bytes end right after the column, so 4 is read while the direction keeps its default
        // 1 instead of the 0 that was cut off.
        QTest::newRow("short stream keeps the fields it lacks")
            << sorrelStream(4, 0).left(10) << quintptr(0) << 4 << 1 << QStringList();
    }
    // The cloud disk's view has no folder view: its stream fills the record, and a match ends
    // the walk with an empty list for the caller to sort by that column.
    void sorrelDiskStream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(quintptr, pointer);
        QFETCH(int, column);
        QFETCH(int, forward);
        QFETCH(QStringList, expected);
        QTemporaryDir home;
        // The folder names below the temporary directory mark this as the cloud disk; the next
        // test uses an ordinary folder, and there the stream is ignored.
        const QString cache
            = home.path() + "/Talmere/Ovra Cloud Files/userdata/sorrel/FileCache/42";
        QVERIFY(QDir().mkpath(cache));
        writeFile(cache + "/c.jpg");
        FakeWindowState cloud;
        cloud.id = 10;
        cloud.folderView = false;
        cloud.stream = stream;
        FakeWindowState plain;
        plain.id = 20;
        plain.folder = cache;
        plain.items = QStringList { cache + "/c.jpg" };
        m_provider.windows = { cloud, plain };
        m_provider.pointer = pointer;
        PvFolderListTool record;
        QCOMPARE(record.listNormalFolderFile(cache, kFilters), expected);
        // Neither 99 nor -1 is expected by a row, so a value that sortKey() failed to write would
        // be noticed.
        quint16 sortedColumn = 99;
        int forwardSort = -1;
        record.sortKey(&sortedColumn, &forwardSort);
        QCOMPARE(int(sortedColumn), column);
        QCOMPARE(forwardSort, forward);
        QVERIFY(record.isSorrelDisk());
    }

    void viewWithoutFolderViewOutsideTheCloudDisk()
    {
        FakeWindowState cloud;
        cloud.id = 10;
        cloud.folderView = false;
        cloud.stream = sorrelStream(3, 0);
        // The view without a folder view comes first, so the walk has to pass it to reach b.jpg.
        // The record must keep column 0 and forward 1, not the 3 and 0 of the stream.
        m_provider.windows = { cloud, windowOf(20, { "b.jpg" }) };
        PvFolderListTool record;
        QCOMPARE(record.listNormalFolderFile(folder(), kFilters), QStringList { "b.jpg" });
        quint16 sortedColumn = 99;
        int forwardSort = -1;
        record.sortKey(&sortedColumn, &forwardSort);
        QCOMPARE(int(sortedColumn), 0);
        QCOMPARE(forwardSort, 1);
        QVERIFY(!record.isSorrelDisk());
    }

    // The same location under another name (a link to it) matches here, unlike the text
    // comparison of the walk; every item comes, folders included, unfiltered.
    void listFromShellWindows()
    {
        QTemporaryDir links;
        const QString alias = links.filePath("alias");
        QVERIFY(QFile::link(folder(), alias));
        FakeWindowState window = windowOf(20, { "sub.jpg", "notes.txt", "a.jpg" });
        window.folder = alias;
        m_provider.windows = { windowOf(10, {}), window };
        // windowOf() fills in the fixture folder, so the first window is moved elsewhere
        // afterwards. If it still matched, its empty item list would be returned.
        m_provider.windows.front().folder = QDir::tempPath();
        QCOMPARE(PvFolderListTool::listFromShellWindows(folder(), true),
                 (QStringList { "sub.jpg", "notes.txt", "a.jpg" }));
        // With false the full paths come back as the view gave them, under the real folder and not
        // under the alias.
        QCOMPARE(PvFolderListTool::listFromShellWindows(folder(), false),
                 (QStringList { path("sub.jpg"), path("notes.txt"), path("a.jpg") }));
        PvFolderListTool record;
        // The same windows give nothing here, because the walk compares the alias with the folder
        // as text.
        QVERIFY(record.listNormalFolderFile(folder(), kFilters).isEmpty());
    }

    // No window: the file manager's recorded sort orders the folder's own listing; without one
    // the result is empty and the record untouched, so the caller lists by name.
    void recordedSortWithoutWindows()
    {
        PvFolderListTool record;
        QVERIFY(record.listNormalFolderFile(folder(), kFilters).isEmpty());
        QCOMPARE(kindOf(record), std::make_pair(int(Unset), 0));
        m_provider.recorded = FileManagerSortColumn { FileManagerSortProperty::Name, true };
        // The exact reverse of the natural order, made from the folder's own files: no window
        // supplied any items.
        QCOMPARE(record.listNormalFolderFile(folder(), kFilters),
                 (QStringList { "c.jpg", "B2.JPG", "b.jpg", "a.jpg" }));
        QCOMPARE(kindOf(record), std::make_pair(int(ByName), 1));
    }

    // On this desktop no window answers: the caller's own listing then follows the untouched
    // record, which is natural order ascending.
    void productionProviderFindsNoWindow()
    {
        // Undoes what init() installed; with no provider set, the production one answers.
        platform::FileManagerWindowProvider::setCurrent(nullptr);
        PvFolderListTool record;
        QVERIFY(record.explorerOrderedFiles(folder(), kFilters, false).isEmpty());
        QVERIFY(PvFolderListTool::listFromShellWindows(folder(), true).isEmpty());
        QCOMPARE(PvFolderListTool::getWindowHandleFromMouse(), quintptr(0));
        QCOMPARE(kindOf(record), std::make_pair(int(Unset), 0));
        QCOMPARE(record.explorerOrderedFiles(folder(), kFilters, true),
                 (QStringList { "a.jpg", "b.jpg", "B2.JPG", "c.jpg" }));
    }

    void dolphinViewProperties_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("descending");
        QTest::addColumn<QStringList>("expected");
        // big.jpg holds 5 bytes and small.jpg 1, so descending size puts big.jpg first, the
        // opposite of the descending name order in the next row.
        QTest::newRow("size, descending")
            << QByteArray("[Dolphin]\nSortRole=size\nSortOrder=1\n") << int(BySize) << 1
            << QStringList { "big.jpg", "small.jpg" };
        QTest::newRow("only the order: by name")
            << QByteArray("[Dolphin]\nSortOrder=1\n") << int(ByName) << 1
            << QStringList { "small.jpg", "big.jpg" };
        // The two files are written one right after the other, so their times may not give a
        // dependable order; the empty list leaves the order unchecked.
        QTest::newRow("modification time") << QByteArray("[Dolphin]\nSortRole=modificationtime\n")
                                           << int(ByModified) << 0 << QStringList();
        QTest::newRow("unmapped role keeps the kind")
            << QByteArray("[Dolphin]\nSortRole=rating\n") << int(Unset) << 0 << QStringList();
        // -1 is a marker for the test, not a kind: it asks for an empty listing and an untouched
        // record.
        QTest::newRow("no sort recorded")
            << QByteArray("[Dolphin]\nViewMode=1\n") << -1 << -1 << QStringList();
    }
    // Dolphin's ".directory" file through the production provider.
    void dolphinViewProperties()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(int, descending);
        QFETCH(QStringList, expected);
        platform::FileManagerWindowProvider::setCurrent(nullptr);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile small(dir.filePath("small.jpg"));
        QVERIFY(small.open(QIODevice::WriteOnly) && small.write("1") == 1);
        QFile big(dir.filePath("big.jpg"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.write("12345") == 5);
        // Closing flushes the buffered bytes, so the sizes 1 and 5 are on disk before the listing
        // sorts by them. The ".directory" file is closed before the listing for the same reason.
        small.close();
        big.close();
        QFile view(dir.filePath(".directory"));
        QVERIFY(view.open(QIODevice::WriteOnly) && view.write(content) == content.size());
        view.close();
        PvFolderListTool record;
        const QStringList listed = record.listNormalFolderFile(dir.path(), kFilters);
        if (kind < 0) {
            QVERIFY(listed.isEmpty());
            QCOMPARE(kindOf(record), std::make_pair(int(Unset), 0));
            return;
        }
        QCOMPARE(kindOf(record), std::make_pair(kind, descending));
        // An empty expected list means that the order is not checked, not that the listing must be
        // empty.
        if (!expected.isEmpty())
            QCOMPARE(listed, expected);
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestViewOrder)
#include "tst_vieworder.moc"
