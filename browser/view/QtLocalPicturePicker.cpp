/*
 * Blocks in Qt's file dialog until it closes; a cancelled dialog gives an empty list.
 */
#include "browser/view/QtLocalPicturePicker.h"

#include <QFileDialog>

QStringList QtLocalPicturePicker::pickPictures(QWidget *parent, const QString &caption,
                                               const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}
