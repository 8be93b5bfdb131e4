#pragma once

#include "platform/shell/FileRevealer.h"

namespace platform {

// Asks the file manager over the session bus (org.freedesktop.FileManager1.ShowItems) to show the
// file selected. When no file manager serves that interface, or there is no session bus, the
// file's folder is opened with the desktop's default handler instead (without selection).
class FreedesktopFileRevealer : public FileRevealer
{
public:
    void revealFile(const QString &path) override;

private:
    static void openFolderOf(const QString &path);
};

} // namespace platform
