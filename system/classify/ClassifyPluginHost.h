#pragma once

#include <QObject>
#include <QString>

// What the classification client needs of the application's plug-in manager: fetching and
// loading a plug-in, and the reports of how that goes. The application implements it over its
// manager. GUI thread.
class ClassifyPluginHost : public QObject
{
    Q_OBJECT

public:
    // The plug-in manager's state of a plug-in that finished loading.
    static constexpr int kPluginLoaded = 64;

    using QObject::QObject;

    // Queues the plug-in with its dependencies, unless it is queued already.
    virtual void requestPlugin(const QString &pluginName, int flag) = 0;

signals:
    void pluginStatusChanged(const QString &pluginName, int state);
};
