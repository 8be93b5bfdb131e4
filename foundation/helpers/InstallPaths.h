#pragma once

// Where things are: the suite's install root and the folders and programs below it, the
// plug-in's own module and folder, the host's executable, the user's data folders, the versions
// of the suite and of the plug-in, and the plug-in's localised resources.
//
// Nothing here fails loudly: a missing setting gives an empty text, an unreadable version
// "UNKNOWN", and callers test for emptiness. A value marked "kept" is computed at its first call
// and kept once it is not empty (an empty one is computed again next time). Every function may
// be called from any thread.

#include <QString>

// The "InstallRoot" of the suite's common settings: the user's, else the machine's (kept).
QString zevaziInstallRoot();
// Install root, separator, "corebin". Relative (beginning with the separator) without a root.
QString suiteProgramDir();
// The folder the plug-in store installs plug-ins into, one folder each, and whose programs the
// launch checks accept without the publisher check: "addons" in the program folder of
// installRoot. Empty without a root.
QString addonsFolderOf(const QString &installRoot);
// addonsFolderOf(zevaziInstallRoot()).
QString suiteAddonsDir();
// The photo-tools launcher in the program folder.
QString pixgateLauncherPath();
// The host program of the suite's picture editor in the program folder.
QString editorHostPath();
// The folder of the installed suite plug-in of that name in suiteAddonsDir(); empty without an
// install root or without such a plug-in.
QString getPluginPath(const QString &pluginName);
// The suite launcher in the install root's parent folder.
QString suiteLauncherPath();
// The suite's "Version" from the current user's settings; empty when missing.
QString suiteVersion();
// Whether the plug-in's own folder lies in the install root (both cleaned, case-sensitive).
bool isModuleInsideInstallRoot();

// The file that holds the plug-in's code (kept).
QString ownModulePath();
// Absolute path of the folder of ownModulePath() (kept).
QString moduleDir();
// The host process's executable, asked at every call.
QString hostExecutablePath();
// The folder of the host process's executable (kept).
QString hostExecutableDir();
// Whether the host process's executable file is the suite's own photo program ("zudidizor+",
// letter case counting); only a true answer is kept.
bool isRunningInProductExe();
// The folder of the system's own programs.
QString systemDirectory();
// The user's data folder, or with common the one shared by all users (each kept).
QString appDataFolder(bool common);
// appDataFolder(false), separator, "talmere" (kept).
QString makerAppDataDir();

// "a.b.c.d" of the file's version mark; "UNKNOWN" when it has none or cannot be read.
QString fileVersionString(const QString &path);
// fileVersionString(ownModulePath()) (kept).
QString pluginFileVersion();
// The version in the name of the installed photo plug-in's folder ("photo_12.1.0.17" gives
// "12.1.0.17"); empty when the folder carries none.
QString pluginVersionFromPath();
// The fixed app id that usage reports carry.
QString photoAppId();

// The localised resource file: "mui" beside the plug-in's module, then the first UI language's
// folder when it holds the file, else the "default" folder (whether or not the file is there).
// An empty name gives the "default" folder itself.
QString muiResourcePath(const QString &fileName);
