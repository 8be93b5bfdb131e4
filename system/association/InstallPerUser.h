#pragma once

#include <QString>

// Whether the suite is installed for the current user only: "InstallPerUser" of the section
// "update" in <installRoot>/utility/install.ini reads exactly "true" (letter case counting).
// A missing or malformed file means a machine-wide install.
bool readInstallPerUser(const QString &iniPath);
// readInstallPerUser() of the suite's install.ini, read at the first call and kept for the
// rest of the process.
bool isInstallPerUser();
