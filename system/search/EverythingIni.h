#pragma once

#include <QString>

// Gives the search engine of that instance its settings file (platform::everythingIniPath) when
// it has none: no tray icon, and the cloud drives' and recycle bins' folders left out. An existing
// file is never changed; a file that cannot be written is left to the engine to report.
void writeEverythingIni(const QString &instanceName);
