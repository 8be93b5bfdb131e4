#pragma once

// File and folder helpers shared by the browser's workers and panels. None of them throws or
// reports: a failure gives an empty list, false, 0 or an empty text. All of them may run on worker
// threads except revealInExplorer, which belongs to the GUI thread.

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

class QFile;

// The visible sub-folders of folder (hidden ones left out), in the order the file system lists
// them; callers sort. Links to folders count as folders; special files never do.
QList<QFileInfo> listSubFolders(const QString &folder);

// QFileInfo::fileName of each entry, in order.
QStringList fileNamesOf(const QList<QFileInfo> &entries);

// Moves the file or folder to the user's trash without asking. True when it now lies there;
// false for a path that does not exist or could not be moved.
bool moveToRecycleBin(const QString &path);

// Opens the file's folder in the file manager with the file selected. Nothing happens when the
// file does not exist.
void revealInExplorer(const QString &path);

// The first of "folder/base.suffix", "folder/base(1).suffix", "folder/base(2).suffix", ... that
// names no entry yet ("folder/base", "folder/base(1)", ... for an empty suffix). base is
// baseName, or with baseHasSuffix baseName without its last ".xxx". Nothing is reserved: two
// callers may get the same path. A caller that writes the file uses openUniqueFile instead.
QString uniqueFilePath(const QString &folder, const QString &baseName, const QString &suffix,
                       bool baseHasSuffix);

// Creates the file under the first free name of the same sequence, exclusively (the creation
// fails when another writer took that name first, and the next number is tried), and leaves file
// open for writing. Returns the path, or an empty text when no file could be created.
QString openUniqueFile(QFile &file, const QString &folder, const QString &baseName,
                       const QString &suffix, bool baseHasSuffix);

// Bytes the file occupies on its volume: its size rounded up to whole allocation units (a 1-byte
// file takes one unit, an empty file 0). 0 when the file cannot be opened or the volume is unknown.
qint64 fileSizeOnDisk(const QString &path);

// The absolute, cleaned form of path (relative paths against the current folder); empty for an
// empty path. The file system is not consulted.
QString fullPathName(const QString &path);
