/*
 * Passes the request to Qt's modal file dialog, which returns an empty list on cancel.
 */
#include "browser/view/QtPictureFileChooser.h"

#include <QFileDialog>

QStringList QtPictureFileChooser::openFileNames(QWidget *parent, const QString &title,
                                                const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, title, start, filter);
}
