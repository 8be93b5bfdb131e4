/*
 * Answers folder questions with Qt's own directory dialog and its standard locations, keeping no
 * state.
 */
#include "actions/menus/QtFolderChooser.h"

#include <QFileDialog>
#include <QStandardPaths>

QString QtFolderChooser::existingDirectory(QWidget *parent, const QString &title,
                                           const QString &start)
{
    // Qt returns an empty string when the user cancels, and that is passed on unchanged.
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

QString QtFolderChooser::desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString QtFolderChooser::downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}
