#pragma once

#include <QString>

class QWidget;

// Where the user picks a folder to save into, and the folder offered first.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // Empty when the user cancels.
    virtual QString existingDirectory(QWidget *parent, const QString &title, const QString &start)
        = 0;
    virtual QString desktopFolder() = 0;
    virtual QString downloadsFolder() = 0;
};
