#pragma once

#include "platform/shell/FileRevealer.h"

#include <QDBusConnection>
#include <optional>

namespace platform {

// Asks the file manager over the session bus (org.freedesktop.FileManager1.ShowItems) to show the
// file selected. When no file manager serves that interface, or there is no session bus, the
// file's folder is opened with the desktop's default handler instead (without selection).
class FreedesktopFileRevealer : public FileRevealer
{
public:
    // Asks over the session bus of the moment of each call.
    FreedesktopFileRevealer() = default;
    explicit FreedesktopFileRevealer(const QDBusConnection &bus);

    void revealFile(const QString &path) override;

private:
    static void openFolderOf(const QString &path);

    std::optional<QDBusConnection> m_bus;
};

} // namespace platform
