#pragma once

#include <QString>

// Which plug-ins are installed, and for which host. A plug-in is a folder below the program
// folder's "addons" (see installedPluginFolder) holding a manifest that names its host.
namespace kpluginconfig {

extern const QString kPhotoHost;
extern const QString kSorrelHost;
extern const QString kOvraHost;
// The suite's presentation and spreadsheet applications.
extern const QString kPresentationHost;
extern const QString kSpreadsheetHost;

// True, with the plug-in's folder in folder, when the plug-in is installed below addonsFolder
// for that host and its manifest can be read.
bool hasPlugin(const QString &addonsFolder, const QString &pluginName, QString *folder,
               const QString &host);

} // namespace kpluginconfig
