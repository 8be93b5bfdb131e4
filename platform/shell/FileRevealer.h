#pragma once

#include <QString>

namespace platform {

// Shows an existing file in the desktop's file manager: its folder opens with the file selected.
class FileRevealer
{
public:
    virtual ~FileRevealer() = default;

    // Fire and forget: the file manager answers in its own time. Call from the GUI thread.
    virtual void revealFile(const QString &path) = 0;

    static FileRevealer &current();
    static void setCurrent(FileRevealer *fake);
};

} // namespace platform
