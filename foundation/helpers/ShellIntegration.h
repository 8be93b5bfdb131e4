#pragma once

#include <QString>

// Small ties between the program and the desktop. None of them reports an error to the user.

// False when the machine has no network link; otherwise the network manager's verdict, and true
// when no manager answers. Safe on a worker thread.
bool isInternetConnected();
// Starts the program file with the parameters (one text, split as the program would split it)
// through the verified launcher; the child's process id, 0 when nothing was started.
qint64 shellExecuteGetPid(const QString &file, const QString &parameters);
// Installs the file managers' context-menu entry that hands pictures to the extension program,
// for the current user only; nothing happens when the program does not exist or fails the
// launch checks. True when the entry was installed.
bool registerShellExtension(const QString &extensionPath);
// The launcher on the user's desktop that opens the program through the suite launcher.
void createDesktopShortcut();
// The path of that launcher.
QString desktopShortcutPath();
