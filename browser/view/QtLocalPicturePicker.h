#pragma once

#include "browser/view/LocalPicturePicker.h"

// The desktop's modal file dialog, several files at once.
class QtLocalPicturePicker : public LocalPicturePicker
{
public:
    QStringList pickPictures(QWidget *parent, const QString &caption, const QString &folder,
                             const QString &filter) override;
};
