#pragma once

#include <QStringList>

// Files on the clipboard and whether they were cut (to be moved) or copied.
struct ClipboardFiles
{
    QStringList files;
    bool cut = false;
};
