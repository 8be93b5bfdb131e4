#pragma once

#include "actions/seams/ClipboardFiles.h"

#include <QStringList>

class QClipboard;
class QMimeData;

// Copied and cut files on the clipboard in the forms the desktop's file managers exchange: the
// URI list, GNOME's copied-files list (its first line "copy" or "cut") and KDE's cut marker.
// GUI thread only, as the clipboard itself.
class FileClipboard
{
public:
    explicit FileClipboard(QClipboard &clipboard);

    // An empty list leaves the clipboard as it is.
    void setFiles(const QStringList &files, bool copy);
    ClipboardFiles files() const;
    bool hasFiles() const;

    static QMimeData *mimeDataFor(const QStringList &files, bool copy);
    // The GNOME form first, else the KDE marker with the URI list, else the URI list as a copy.
    // Only local regular files are taken.
    static ClipboardFiles filesIn(const QMimeData *data);

private:
    QClipboard &m_clipboard;
};
