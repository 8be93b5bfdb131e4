/*
 * Answers the file-manager questions on a desktop whose windows cannot be read: the window queries
 * give fixed empty answers, and only recordedSort does real work. It reads a folder's ".directory"
 * file and turns the stored role into a sort property through sortPropertyOfDolphinRole.
 */
#include "platform/shell/XdgFileManagerWindows.h"

#include "platform/shell/SeamSlot.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {

// Qt::DescendingOrder, as Dolphin stores its sort order.
constexpr int kDolphinDescending = 1;

} // namespace

// With windowCount() at 0 no index is valid, so callers that loop over the windows never get here.
std::unique_ptr<FileManagerWindow> XdgFileManagerWindows::window(int) const
{
    return nullptr;
}

std::unique_ptr<FileManagerWindow> XdgFileManagerWindows::desktopWindow() const
{
    return nullptr;
}

std::optional<FileManagerSortColumn>
XdgFileManagerWindows::recordedSort(const QString &folder) const
{
    // An empty folder would make this the ".directory" of the current working directory, which is
    // why the next test also rejects an empty folder.
    const QString viewFile = QDir(folder).filePath(QStringLiteral(".directory"));
    if (folder.isEmpty() || !QFileInfo(viewFile).isFile())
        return std::nullopt;
    QSettings settings(viewFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Dolphin"));
    const bool hasRole = settings.contains(QStringLiteral("SortRole"));
    const bool hasOrder = settings.contains(QStringLiteral("SortOrder"));
    // One key is enough to count as a recorded sort. With SortOrder=1 and no SortRole the result
    // is Name, descending; with neither key it is nullopt, not the default sort.
    if (!hasRole && !hasOrder)
        return std::nullopt;
    FileManagerSortColumn column;
    // Dolphin leaves out what is at its default: sorted by name, ascending.
    column.property = sortPropertyOfDolphinRole(
        settings.value(QStringLiteral("SortRole"), QStringLiteral("text")).toString());
    // A missing or non-numeric order converts to 0 and so means ascending.
    column.descending
        = settings.value(QStringLiteral("SortOrder"), 0).toInt() == kDolphinDescending;
    return column;
}

// The match is exact and case-sensitive. Other therefore stands for a role that was recorded but
// has no counterpart here, since a missing role arrives as "text".
FileManagerSortProperty XdgFileManagerWindows::sortPropertyOfDolphinRole(const QString &role)
{
    if (role == QLatin1String("text"))
        return FileManagerSortProperty::Name;
    if (role == QLatin1String("size"))
        return FileManagerSortProperty::Size;
    if (role == QLatin1String("type"))
        return FileManagerSortProperty::ItemType;
    if (role == QLatin1String("modificationtime") || role == QLatin1String("date"))
        return FileManagerSortProperty::DateModified;
    if (role == QLatin1String("creationtime"))
        return FileManagerSortProperty::DateCreated;
    return FileManagerSortProperty::Other;
}

FileManagerWindowProvider &FileManagerWindowProvider::current()
{
    return SeamSlot<FileManagerWindowProvider, XdgFileManagerWindows>::current();
}

void FileManagerWindowProvider::setCurrent(FileManagerWindowProvider *fake)
{
    SeamSlot<FileManagerWindowProvider, XdgFileManagerWindows>::setCurrent(fake);
}

} // namespace platform
