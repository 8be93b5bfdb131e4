/*
 * Lists a folder's names in the order the file manager shows them, and keeps that order as a
 * record of kind and direction. A listing either reads the view of a matching open window, storing
 * that window's sort column in the record, or reads the directory and sorts the names by the
 * record. The sorts build one key per name, sort indexes by those keys and then move the strings
 * into place. The record is state shared between calls, so a sort column has to be stored before
 * the directory listing that should follow it.
 */
#include "foundation/folders/PvFolderListTool.h"

#include "foundation/core/LogFacade.h"
#include "foundation/folders/NaturalCompare.h"
#include "foundation/folders/WildcardNameFilter.h"
#include "foundation/helpers/FileHelpers.h"
#include "platform/files/DirectoryScan.h"
#include "platform/shell/FileManagerWindowProvider.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <string_view>
#include <vector>

namespace {

// The walk and the stream reader log under this name too, so one listing reads as a single trace.
constexpr char kListFunction[] = "PvFolderListTool::listNormalFolderFile";
constexpr char kMouseFunction[] = "PvFolderListTool::getWindowHandleFromMouse";

// Folders below the cloud disk's local cache; compared lowercased.
const QString &sorrelDiskMarker()
{
    static const QString marker
        = QStringLiteral("Talmere/Ovra Cloud Files/userdata/sorrel/filecache/").toLower();
    return marker;
}

// The cloud disk stores columns 0 to 5; anything else is a damaged view state.
constexpr quint16 kSorrelColumnCount = 6;

// The sorts decide their direction here, while the by-size file listing tests the record against 0
// itself: a stored 2 sorts names ascending but lists larger files first.
bool isDescending(int descending)
{
    return descending == 1;
}

// Gives the id the pointer type that the %p log format takes; the result is never dereferenced.
void *windowPointer(quintptr id)
{
    return reinterpret_cast<void *>(id);
}

// Puts the names in the order of the given indexes into the list.
void reorder(QStringList &names, const std::vector<int> &order)
{
    QStringList sorted;
    sorted.reserve(names.size());
    // Each string is moved out of its old place, so order must hold every index exactly once; a
    // repeated index would pick up a string that was already moved away.
    for (int index : order)
        sorted.append(std::move(names[index]));
    names = std::move(sorted);
}

// Reorders names by precomputed keys (one per name, same index) with a stable sort, so equal keys
// keep the order the list had.
template<typename Key, typename Less>
void stableSortByKeys(QStringList &names, const std::vector<Key> &keys, Less less)
{
    // Indexes are sorted instead of the names because keys are found by a name's original
    // position. With keys ".png", ".jpg", ".png" the order becomes 1, 0, 2: the two equal keys
    // stay in their earlier sequence.
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, &less](int x, int y) {
        return less(keys[size_t(x)], keys[size_t(y)]);
    });
    reorder(names, order);
}

// Whole seconds since the epoch, rounded toward the past; the oldest possible key when the time
// cannot be read.
qint64 secondsKey(const QDateTime &time)
{
    // The smallest value puts unreadable times first when ascending and last when descending.
    if (!time.isValid())
        return std::numeric_limits<qint64>::min();
    const qint64 msecs = time.toMSecsSinceEpoch();
    // Plain division would round negative values toward zero and merge the seconds on both sides
    // of the epoch. Here -1 gives -1000 / 1000 = -1, -1000 gives -1 as well and -1001 gives -2,
    // while 1999 gives 1.
    return msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
}

// Reads every time before sorting, so the comparisons touch no file and a file that changes
// meanwhile cannot make them inconsistent. The names must be bare, since the folder and a slash
// are put in front of them.
void sortByTime(QStringList &names, const QString &folder, int descending,
                const std::function<QDateTime(const QFileInfo &)> &timeOf)
{
    if (names.size() < 2)
        return;
    std::vector<qint64> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : qAsConst(names))
        keys.push_back(secondsKey(timeOf(QFileInfo(folder + QLatin1Char('/') + name))));
    // Descending swaps the operands instead of reversing the finished list. Reversal would also
    // turn round names of the same second, which must keep the order of the natural sort that ran
    // before.
    if (isDescending(descending))
        stableSortByKeys(names, keys, [](qint64 a, qint64 b) { return b < a; });
    else
        stableSortByKeys(names, keys, [](qint64 a, qint64 b) { return a < b; });
}

QDateTime creationTime(const QFileInfo &info)
{
    // Not every file system keeps a birth time; the status-change time stands in, as it long did.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.metadataChangeTime();
}

} // namespace

PvFolderListTool::PvFolderListTool() = default;

void PvFolderListTool::orderKind(int *kind, int *descending) const
{
    *kind = m_orderKind;
    *descending = m_descending;
}

void PvFolderListTool::setOrderKind(int kind, int descending)
{
    // The kind is stored unchecked; orderByRecord treats one it has no case for as a natural sort
    // by name.
    m_orderKind = kind;
    m_descending = descending;
}

void PvFolderListTool::sortKey(quint16 *sortedColumn, int *forwardSort) const
{
    *sortedColumn = m_sortedColumn;
    *forwardSort = m_forwardSort;
}

bool PvFolderListTool::isSorrelDisk() const
{
    return m_isSorrelDisk;
}

void PvFolderListTool::sortNatural(QStringList &names, int descending)
{
    if (names.size() < 2)
        return;
    // Folding and digit scanning happen once per name, not once per comparison; all keys share
    // one buffer, so a large folder costs no allocation per name.
    struct KeyedIndex
    {
        // An offset stays valid when the shared buffer grows and moves; a pointer or view taken
        // while keys are still being appended would not.
        size_t offset;
        size_t length;
        int index;
    };
    std::string keys;
    // Forty bytes per name is only a starting capacity; the string grows by itself when the keys
    // need more.
    keys.reserve(size_t(names.size()) * 40);
    std::vector<KeyedIndex> keyed;
    keyed.reserve(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        const size_t offset = keys.size();
        appendNaturalSortKey(names.at(i), &keys);
        keyed.push_back({ offset, keys.size() - offset, i });
    }
    // Views are made only once all keys are in the buffer, which no longer changes during the
    // sort.
    const auto keyOf = [&keys](const KeyedIndex &entry) {
        return std::string_view(keys.data() + entry.offset, entry.length);
    };
    // An unstable sort is enough here: keys tie only for identical texts, and swapping those
    // changes nothing visible.
    if (isDescending(descending))
        std::sort(keyed.begin(), keyed.end(), [&keyOf](const KeyedIndex &a, const KeyedIndex &b) {
            return keyOf(b) < keyOf(a);
        });
    else
        std::sort(keyed.begin(), keyed.end(), [&keyOf](const KeyedIndex &a, const KeyedIndex &b) {
            return keyOf(a) < keyOf(b);
        });
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const KeyedIndex &entry : keyed)
        order.push_back(entry.index);
    reorder(names, order);
}

void PvFolderListTool::sortByModifiedTime(QStringList &names, const QString &folder, int descending)
{
    sortByTime(names, folder, descending,
               [](const QFileInfo &info) { return info.lastModified(); });
}

void PvFolderListTool::sortByCreatedTime(QStringList &names, const QString &folder, int descending)
{
    sortByTime(names, folder, descending, creationTime);
}

void PvFolderListTool::sortByType(QStringList &names, int descending)
{
    if (names.size() < 2)
        return;
    // "a.tar.gz" gets the key ".gz", ".profile" is its own key and "README", having no dot, is
    // keyed by its whole name.
    std::vector<QStringView> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : qAsConst(names)) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        keys.push_back(dot < 0 ? QStringView(name) : QStringView(name).mid(dot));
    }
    const bool down = isDescending(descending);
    // The keys view the names' own texts: stableSortByKeys moves the strings, never their data.
    stableSortByKeys(names, keys, [down](QStringView a, QStringView b) {
        // Zero makes the predicate false in both directions, so "A.JPG" and "b.jpg" count as equal
        // and stay as the previous sort left them.
        const int order = a.compare(b, Qt::CaseInsensitive);
        return down ? order > 0 : order < 0;
    });
}

// Composite orders run the natural sort first and the stable key sort second. The second step
// leaves equal keys alone, so files of one type or one second remain in natural order; with the
// steps exchanged, the natural sort would wipe out the order by key.
void PvFolderListTool::orderByRecord(QStringList &names, const QString &folder) const
{
    switch (m_orderKind) {
    case ByCreated:
        sortNatural(names, m_descending);
        sortByCreatedTime(names, folder, m_descending);
        break;
    case ByType:
        sortNatural(names, m_descending);
        sortByType(names, m_descending);
        break;
    case ByModified:
        sortNatural(names, m_descending);
        sortByModifiedTime(names, folder, m_descending);
        break;
    // Sizes are not read here. File listings by size never get this far, because
    // listPictureFilesWithEntryList answers them through QDir, so this case serves the
    // sub-folders.
    case BySize:
        sortNatural(names, 0);
        break;
    // Takes by-name and unset records as well as unknown kinds.
    default:
        sortNatural(names, m_descending);
        break;
    }
}

QStringList PvFolderListTool::sortedSubFolders(const QString &folder) const
{
    // The empty path needs its own test because QDir takes it for the current directory, which
    // exists.
    if (folder.isEmpty() || !QDir(folder).exists())
        return {};
    QStringList names = fileNamesOf(listSubFolders(folder));
    orderByRecord(names, folder);
    return names;
}

QStringList PvFolderListTool::listPictureFilesWithEntryList(const QString &folder,
                                                            const QStringList &nameFilters) const
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    // Size is the one order that needs file information for each entry, so QDir does both the
    // filtering and the sorting.
    if (m_orderKind == BySize) {
        // Without QDir::System: that would also list FIFOs, sockets and devices under picture
        // names, and opening a FIFO blocks the thumbnail worker for good.
        const QDir::Filters filters
            = QDir::Files | QDir::NoSymLinks | QDir::Readable | QDir::Hidden | QDir::NoDotAndDotDot;
        // QDir::Size alone puts the largest file first, so ascending order is the one that needs
        // Reversed.
        const QDir::SortFlags sort = m_descending == 0 ? (QDir::Size | QDir::Reversed) : QDir::Size;
        return dir.entryList(nameFilters, filters, sort);
    }
    // The same entries as the listing above, read straight from the directory: this is the path
    // of every folder opened by name, and QDir's per-entry file information costs ten times more.
    QStringList names = platform::readableRegularFiles(folder);
    // No filters means every file here, as it does for QDir. A WildcardNameFilter built from an
    // empty list matches nothing and would drop every name.
    if (!nameFilters.isEmpty()) {
        const WildcardNameFilter filter(nameFilters);
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [&filter](const QString &name) { return !filter.matchesAny(name); }),
            names.end());
    }
    orderByRecord(names, folder);
    return names;
}

QStringList PvFolderListTool::explorerOrderedFiles(const QString &folder,
                                                   const QStringList &nameFilters,
                                                   bool plainListing)
{
    // The comparison below is by exact text, so the desktop is recognised only when folder is
    // written as this absolute path is.
    const QString desktop
        = QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
              .absoluteFilePath();
    if (folder == desktop)
        return listDesktopFiles(nameFilters);
    // This branch uses the record as it stands and asks no window; the last one may replace the
    // record before it lists anything.
    if (plainListing)
        return listPictureFilesWithEntryList(folder, nameFilters);
    return listNormalFolderFile(folder, nameFilters);
}

QStringList PvFolderListTool::listDesktopFiles(const QStringList &nameFilters)
{
    const platform::FileManagerWindowProvider &windows
        = platform::FileManagerWindowProvider::current();
    if (!windows.isAvailable())
        return {};
    const std::unique_ptr<platform::FileManagerWindow> desktop = windows.desktopWindow();
    if (!desktop)
        return {};
    return readViewItems(desktop.get(), nameFilters);
}

// An unlisted property keeps the previous kind but still takes over the column's direction. The
// direction is stored as 1 or 0, the values on which the sorts and the by-size listing agree.
void PvFolderListTool::applySortColumn(const platform::FileManagerSortColumn &column)
{
    using platform::FileManagerSortProperty;
    switch (column.property) {
    case FileManagerSortProperty::Name:
        m_orderKind = ByName;
        break;
    case FileManagerSortProperty::Size:
        m_orderKind = BySize;
        break;
    case FileManagerSortProperty::ItemType:
        m_orderKind = ByType;
        break;
    case FileManagerSortProperty::DateCreated:
        m_orderKind = ByCreated;
        break;
    case FileManagerSortProperty::DateModified:
        m_orderKind = ByModified;
        break;
    case FileManagerSortProperty::Other:
        break;
    }
    m_descending = column.descending ? 1 : 0;
}

QStringList PvFolderListTool::readViewItems(const platform::FileManagerWindow *window,
                                            const QStringList &nameFilters)
{
    if (!window || !window->hasActiveView() || !window->hasFolderView())
        return {};
    // The column is recorded before the items are read, so the record follows the view even when
    // its items cannot be had and the result is empty.
    if (const std::optional<platform::FileManagerSortColumn> column = window->firstSortColumn())
        applySortColumn(*column);
    const std::optional<QStringList> items = window->itemsInViewOrder();
    if (!items)
        return {};
    const WildcardNameFilter filter(nameFilters);
    QStringList names;
    // The name filter runs on the text first, so only matching items cost a look at the file
    // system.
    for (const QString &item : *items) {
        if (!filter.matchesAny(item))
            continue;
        const QFileInfo info(item);
        // isFile() follows links, so a link to a file passes it and has to be excluded separately.
        if (info.isFile() && !info.isSymLink())
            names.append(info.fileName());
    }
    return names;
}

void PvFolderListTool::readSorrelDiskStream(const QByteArray &stream)
{
    // Little-endian fields: version (4), view mode (4), sorted column (2), forward sort (4). A
    // short stream leaves the fields it does not reach as they were.
    auto has = [&stream](int offset, int size) { return stream.size() >= offset + size; };
    // The fields are packed without padding, which puts the forward sort at offset 10, and
    // qFromLittleEndian reads from such unaligned addresses. A stream of 12 bytes therefore
    // updates the column, which needs 10, but not the direction, which needs 14.
    const uchar *data = reinterpret_cast<const uchar *>(stream.constData());
    const qint32 version = has(0, 4) ? qFromLittleEndian<qint32>(data) : 0;
    const qint32 viewMode = has(4, 4) ? qFromLittleEndian<qint32>(data + 4) : 0;
    if (has(8, 2))
        m_sortedColumn = qFromLittleEndian<quint16>(data + 8);
    if (has(10, 4))
        m_forwardSort = qFromLittleEndian<qint32>(data + 10);
    logWriteFmtW(
        3, "", 0, kListFunction, u"photo",
        u"SorrelDisk stream data: version=%d, viewMode=%d, sortedColumn=%d, forwardSort=%d",
        version, viewMode, int(m_sortedColumn), m_forwardSort, kLogEnd);
    // The check covers a column kept from earlier as well as one just read. Column and direction
    // are reset together, so a direction never outlives the column it belonged to: 6 becomes
    // column 0, ascending.
    if (m_sortedColumn >= kSorrelColumnCount) {
        logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Invalid sortedColumn=%d, reset to 0",
                     int(m_sortedColumn), kLogEnd);
        m_sortedColumn = 0;
        m_forwardSort = 1;
    }
}

// Visits windows in index order until one settles the search. NoMatch is the only outcome that
// lets the caller fall back to the recorded sort; the other two are final even with an empty list.
// The result is written for Matched alone, and the record may change on the way.
PvFolderListTool::WalkResult PvFolderListTool::walkWindows(const QString &folder,
                                                           const QStringList &nameFilters,
                                                           quintptr mouseWindow,
                                                           QStringList *result)
{
    const platform::FileManagerWindowProvider &windows
        = platform::FileManagerWindowProvider::current();
    const int count = windows.windowCount();
    logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Shell windows count: %d", count, kLogEnd);
    for (int i = 0; i < count; ++i) {
        logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Processing shell window [%d/%d]", i + 1,
                     count, kLogEnd);
        const std::unique_ptr<platform::FileManagerWindow> window = windows.window(i);
        if (!window) {
            logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Failed to get window item[%d]", i,
                         kLogEnd);
            continue;
        }
        const quintptr handle = window->windowId();
        // Zero already stands for "no window under the pointer" in mouseWindow, so a window
        // without an id could not be told apart from that.
        if (handle == 0) {
            logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Failed to get window handle[%d]", i,
                         kLogEnd);
            continue;
        }
        if (!window->hasActiveView()) {
            logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Failed to query active ShellView[%d]",
                         i, kLogEnd);
            continue;
        }
        if (!window->hasFolderView()) {
            logWriteFmtW(3, "", 0, kListFunction, u"photo",
                         u"Failed to query IFolderView, try SorrelDisk stream", kLogEnd);
            // The stream is asked for only when the folder was recognised as lying in the cloud
            // disk's cache; other windows without a folder view are passed over.
            const std::optional<QByteArray> stream
                = m_isSorrelDisk ? window->viewStateStream() : std::nullopt;
            if (!stream) {
                logWriteFmtW(3, "", 0, kListFunction, u"photo",
                             u"Not SorrelDisk or failed to get view state stream", kLogEnd);
                m_isSorrelDisk = false;
                continue;
            }
            logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Reading SorrelDisk view state stream",
                         kLogEnd);
            readSorrelDiskStream(*stream);
            // Such a view is not compared by path, so the pointer alone decides: with no window
            // under it, the first cloud disk window whose stream can be read is taken.
            if (mouseWindow == 0 || mouseWindow == handle) {
                logWriteFmtW(3, "", 0, kListFunction, u"photo",
                             u"SorrelDisk window matched, return empty list", kLogEnd);
                return WalkResult::SorrelDiskMatched;
            }
            continue;
        }
        const QString shownFolder = window->folderPath();
        if (shownFolder.isEmpty()) {
            logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Failed to get path from PIDL[%d]", i,
                         kLogEnd);
            continue;
        }
        const QString windowPath = QFileInfo(shownFolder).absoluteFilePath();
        logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Comparing path: folder=%s, target=%s",
                     logText(windowPath), logText(folder), kLogEnd);
        // An exact text comparison: folder must be absolute and spelled as the window's path is,
        // including case. A link and its target count as different folders.
        if (windowPath != folder) {
            logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Path not match, continue", kLogEnd);
            continue;
        }
        // Two windows may show the same folder in different orders; the one under the pointer is
        // the one whose order is wanted.
        if (mouseWindow != 0 && mouseWindow != handle) {
            logWriteFmtW(3, "", 0, kListFunction, u"photo",
                         u"Window handle not match: folderWndFromMouse=0x%p, hwnd=0x%p",
                         windowPointer(mouseWindow), windowPointer(handle), kLogEnd);
            continue;
        }
        logWriteFmtW(3, "", 0, kListFunction, u"photo",
                     u"Found matched folder window, listing files...", kLogEnd);
        *result = readViewItems(window.get(), nameFilters);
        logWriteFmtW(3, "", 0, kListFunction, u"photo", u"File list count: %d", result->size(),
                     kLogEnd);
        // Reported even when the view gave no names, so an empty view is not replaced by a
        // directory listing.
        return WalkResult::Matched;
    }
    return WalkResult::NoMatch;
}

QStringList PvFolderListTool::listNormalFolderFile(const QString &folder,
                                                   const QStringList &nameFilters)
{
    // Asked once, before the walk, so every window is compared with the same id even if the
    // pointer moves meanwhile.
    const quintptr mouseWindow = getWindowHandleFromMouse();
    logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Window from mouse position: hwnd=0x%p",
                 windowPointer(mouseWindow), kLogEnd);
    // Both sides are lowercased, and the marker ends in a slash: "…/filecache/12" matches, while
    // the cache folder itself, written without a final slash, does not.
    if (folder.toLower().contains(sorrelDiskMarker())) {
        m_isSorrelDisk = true;
        logWriteFmtW(3, "", 0, kListFunction, u"photo", u"Detected SorrelDisk path", kLogEnd);
    }
    const platform::FileManagerWindowProvider &windows
        = platform::FileManagerWindowProvider::current();
    if (!windows.isAvailable()) {
        logWriteFmtW(3, "", 0, kListFunction, u"photo", u"File manager windows unavailable",
                     kLogEnd);
        return {};
    }
    QStringList result;
    // After a cloud disk match the result stays empty and the caller goes by the stored column;
    // only NoMatch reaches the recorded sort.
    if (walkWindows(folder, nameFilters, mouseWindow, &result) == WalkResult::NoMatch) {
        // No window to ask: the file manager's own per-folder record of the sort stands in for
        // the window's sort column, and the folder's listing in that order for its items.
        if (const std::optional<platform::FileManagerSortColumn> recorded
            = windows.recordedSort(folder)) {
            applySortColumn(*recorded);
            logWriteFmtW(3, "", 0, kListFunction, u"photo",
                         u"Recorded folder sort: kind=%d, descending=%d", m_orderKind, m_descending,
                         kLogEnd);
            // Must follow applySortColumn, since this listing sorts by the record just stored.
            result = listPictureFilesWithEntryList(folder, nameFilters);
        }
    }
    logWriteFmtW(3, "", 0, kListFunction, u"photo", u"listNormalFolderFile end, result count=%d",
                 result.size(), kLogEnd);
    return result;
}

QStringList PvFolderListTool::listFromShellWindows(const QString &folder, bool namesOnly)
{
    const platform::FileManagerWindowProvider &windows
        = platform::FileManagerWindowProvider::current();
    QStringList result;
    if (!windows.isAvailable())
        return result;
    // QFileInfo objects are compared here instead of path texts, so different spellings of one
    // location can still match.
    const QFileInfo wanted(folder);
    const int count = windows.windowCount();
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<platform::FileManagerWindow> window = windows.window(i);
        if (!window || !window->hasActiveView() || !window->hasFolderView())
            continue;
        const QString shownFolder = window->folderPath();
        if (shownFolder.isEmpty() || QFileInfo(shownFolder) != wanted)
            continue;
        if (const std::optional<QStringList> items = window->itemsInViewOrder()) {
            // For an item without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the
            // whole text.
            for (const QString &item : *items)
                result.append(namesOnly ? item.mid(item.lastIndexOf(QLatin1Char('/')) + 1) : item);
        }
        // The first window showing the folder ends the search even if its items could not be read;
        // the result is then empty.
        break;
    }
    return result;
}

quintptr PvFolderListTool::getWindowHandleFromMouse()
{
    const quintptr window = platform::FileManagerWindowProvider::current().windowUnderPointer();
    logWriteFmtW(3, "", 0, kMouseFunction, u"photo", u"getWindowHandleFromMouse return hwnd=0x%p",
                 windowPointer(window), kLogEnd);
    return window;
}
