#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <QString>
#include <functional>

class ControlHost;
class KAppMgr;
class ProgramStarts;
class ControlPeers;
class ImageWrapper;
class PhotoPluginManager;
class PSettings;
class QWidget;

// The delays of the controller's timed steps, shortened by tests.
struct ControlTimings
{
    int cloudCheckRetry = 1000;
    int cloudCheckAfterStart = 1000;
    int shellExtensionCheck = 3000;
    int tokenPoll = 100;
    int handOverRelease = 15000;
};

// What the picture controller is built with; everything it refers to outlives the controller.
struct ControlServices
{
    ControlServices(PSettings &settings, PhotoPluginManager &plugins, ControlHost &host,
                    ControlPeers &peers)
        : settings(settings)
        , plugins(plugins)
        , host(host)
        , peers(peers)
    {
    }

    PSettings &settings;
    PhotoPluginManager &plugins;
    ControlHost &host;
    ControlPeers &peers;
    // Whether a file suffix (lower case, without the dot) names a picture format.
    std::function<bool(const QString &suffix)> isPictureSuffix;
    // A picture for a path (decoded on the calling thread).
    std::function<QSharedPointer<ImageWrapper>(const QString &path)> makePicture;
    // The details dialog of the pictures, parented to the view it shows over.
    std::function<QWidget *(QWidget *view)> makeDetailsDialog;
    // The user's data folder below which the recent-pictures store lives.
    QString recentDataFolder;
    ControlTimings timings;
    // The suite's app manager; null when there is none.
    KAppMgr *appManager = nullptr;
    // Null: nothing can be started.
    ProgramStarts *starts = nullptr;
    // The local clock of the launch times and the app-center spacing.
    std::function<QDateTime()> clock;
};
