#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Where the user picks local pictures to add to a cloud album.
class LocalPicturePicker
{
public:
    virtual ~LocalPicturePicker() = default;
    // The files picked, in the dialog's order; empty when the user cancels.
    virtual QStringList pickPictures(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter)
        = 0;
};
