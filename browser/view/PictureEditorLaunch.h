#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class PSettings;

// The start of the suite's picture editor on one picture: its host program in the suite's
// program folder, told to run the photo plug-in's library in editing mode. The editor plug-in
// ("velumra") lists in its "supported_actions.json" the start actions it knows; an editor that
// knows "aiedit" opens on it, any other on cropping.
class PictureEditorLaunch
{
public:
    // The strings of the "supportedActions" array in the folder's "supported_actions.json"; an
    // empty folder means the editor plug-in's folder. Empty when there is no folder, or the file
    // is missing, unreadable or not JSON.
    static QSet<QString> loadSupportedEditActions(const QString &folder);

    // The host's arguments for the picture, as the one command line it is given: the library and
    // the picture are quoted so that each arrives as one argument, whatever its name holds.
    // Without settings the skin switch is left out.
    static QStringList arguments(const QString &path, const QString &source,
                                 const QSet<QString> &supportedActions, const PSettings *settings);

    // Starts the editor host through the verified, sandboxed start; false when it was refused.
    // The supported actions are read at the first start and kept for the process.
    static bool start(const QString &path, const QString &source, const PSettings *settings);
};
