#pragma once

#include <QObject>
#include <QString>

class PCommand;
struct PhotoAppInfo;

// What app actions and tool shortcuts ask of the picture controller. The controller (a QObject of
// the application shell) implements it and declares Q_INTERFACES(ActionController); actions keep
// the controller as a QObject and reach these operations through qobject_cast. GUI thread only.
class ActionController
{
public:
    virtual ~ActionController() = default;

    // 2 while a picture is loaded.
    virtual int pictureState() const = 0;
    // The files an app entry runs on, as one text; empty when the controller has none in mind.
    virtual QString fileListText() const = 0;
    // The path of the first selected picture; empty when nothing is selected.
    virtual QString selectedImagePath() const = 0;
    virtual void launchAppEntry(const PhotoAppInfo &entry, const QString &tag, const QString &files)
        = 0;
    virtual void runTool(int tool) = 0;
    // The first command of the controller's table with that name; null when none matches.
    virtual PCommand *commandByName(const QString &name) const = 0;
    // Starts the app-list entry (an internal tool or a suite plug-in) for the files, as the
    // app-info buttons do on a click: source is the button's info text, kind its info number.
    virtual void runAppInfoEntry(const PhotoAppInfo &entry, const QString &source, const int &kind,
                                 const QString &files)
        = 0;
};

#define ActionController_iid "org.photolumigrid.ActionController"
Q_DECLARE_INTERFACE(ActionController, ActionController_iid)
