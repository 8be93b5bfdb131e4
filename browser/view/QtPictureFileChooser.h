#pragma once

#include "browser/view/PictureFileChooser.h"

// The desktop's file dialog for several existing files.
class QtPictureFileChooser : public PictureFileChooser
{
public:
    QStringList openFileNames(QWidget *parent, const QString &title, const QString &start,
                              const QString &filter) override;
};
