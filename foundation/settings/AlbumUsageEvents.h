#pragma once

#include <QString>
#include <map>
#include <string>

// The album usage events ("pcview_album_..."). Each builder posts one event with its own fields
// plus the common ones; empty values are posted empty. GUI thread only.
namespace MultiHelper {

// Adds "src" (the main window's launch source), "plugin_version" (the distribution source) and
// "framework" ("suite version/plug-in version"), overwriting fields of those names, and posts
// the event. Nothing is posted while the user's usage-data switch is off.
void fillCommonTelemetryFields(const std::wstring &eventName,
                               std::map<std::wstring, std::wstring> &fields);

void reportAlbumActionEvent(const QString &action, const QString &type, const QString &button);
void reportAlbumFilterEvent(const QString &action, const QString &folders, const QString &volume,
                            const QString &form);
void reportAlbumFunClickEvent(const QString &type, const QString &click);
void reportAlbumCloudAlbumEvent(const QString &type, const QString &action);
void reportAlbumRightClickEvent(const QString &action, const QString &type, const QString &button);
void reportAlbumAddEvent(const QString &type, const QString &action);

} // namespace MultiHelper
