#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Where the user picks picture files from disk. The desktop's file dialog in the program; tests
// answer themselves.
class PictureFileChooser
{
public:
    virtual ~PictureFileChooser() = default;
    // Empty when the user cancels. filter is a file dialog's name filter list.
    virtual QStringList openFileNames(QWidget *parent, const QString &title, const QString &start,
                                      const QString &filter)
        = 0;
};
