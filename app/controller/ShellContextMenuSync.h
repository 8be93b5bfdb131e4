#pragma once

#include "app/plugins/PhotoPluginStatus.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>

class PhotoPluginManager;
class PhotoUsageEvents;
class PSettings;

// Keeps the file managers' picture entry of the "pixhook" plug-in in step: with the plug-in
// installed its program is registered for the current user and remembered in "cxtShellPath";
// without it the plug-in is asked for, the old program is renamed aside, and the sync runs once
// more when the plug-in manager reports the plug-in loaded. GUI thread.
class ShellContextMenuSync : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        PSettings &settings;
        PhotoPluginManager &plugins;
        PhotoUsageEvents &events;
        // Whether picture format code opens with this program.
        std::function<bool(int formatCode)> isFormatAssociated {};
        // True when the program's entry was installed.
        std::function<bool(const QString &program)> registerExtension {};
        // The plug-ins' folder (suiteAddonsDir): only a remembered program inside it is renamed.
        QString addonsFolder {};
    };

    explicit ShellContextMenuSync(const Services &services, QObject *parent = nullptr);

    // False only when the app list names no "pixhook" plug-in. source is the entrance of the
    // usage events; quiet leaves out the load-result event.
    bool updateShellContextMenu(const QString &source, bool quiet);

private slots:
    void onPluginStatusChanged(const PhotoPluginStatus &status);

private:
    void onPluginMissing(const QString &packageName, const QString &source, bool quiet);
    void renameOldExtensionAside();

    Services m_services;
    QMetaObject::Connection m_statusWatch;
    QString m_awaitedPackage;
    QString m_awaitedSource;
    bool m_awaitedQuiet = true;
};
