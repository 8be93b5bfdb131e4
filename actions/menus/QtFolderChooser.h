#pragma once

#include "actions/menus/FolderChooser.h"

// The desktop's folder dialog and the user's desktop and downloads folders.
class QtFolderChooser : public FolderChooser
{
public:
    QString existingDirectory(QWidget *parent, const QString &title, const QString &start) override;
    QString desktopFolder() override;
    QString downloadsFolder() override;
};
