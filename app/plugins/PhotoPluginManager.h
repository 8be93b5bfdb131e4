#pragma once

#include "app/plugins/PhotoAppList.h"
#include "app/plugins/PhotoPluginStatus.h"
#include "platform/suite/KPluginManager.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class KPluginLoader;
class ShellAccess;

// The program's way to the suite's plug-ins: where an installed plug-in's files lie and which
// version it has, which plug-ins it depends on, and fetching missing ones through the plug-in
// store one at a time from a queue, with progress and outcome reported by signals. It keeps the
// parsed app list (the "photoapplist" plug-in's document, else the built-in one) and reloads it
// whenever that plug-in has been fetched.
//
// One manager per process, owned by the application. GUI thread, except pluginFilePath and
// pluginDllPath, which any thread may call.
class PhotoPluginManager : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        // The plug-in store; null when the suite has none (every load then fails).
        KPluginManager *store = nullptr;
        // The application, when the manager serves the program's own application: it loads the
        // app list's resources and holds the settings.
        ShellAccess *shell = nullptr;
        // The plug-ins' folder (suiteAddonsDir).
        QString addonsFolder;
        // This program's own plug-in version; a change since the last run asks for a fresh
        // app list.
        QString ownVersion;
        // The wall clock of the automatic fetches.
        std::function<QDateTime()> clock;
    };

    static const QString kAppListPlugin;
    static const QString kAppListFile;

    explicit PhotoPluginManager(const Services &services, QObject *parent = nullptr);
    ~PhotoPluginManager() override;

    // The own version the composition root passes in: the module's version mark inside the
    // install root, else the version in the installed folder's name.
    static QString ownPluginVersion();

    void start(int);
    void setStopped(bool stop);
    void requestPlugin(const QString &pluginName, bool);
    void checkAutoPlugins(bool force);

    QString pluginFilePath(const QString &pluginName, const QString &fileName);
    QString pluginDllPath(const QString &pluginName);
    QString installedPluginVersion(const QString &pluginName);
    QStringList pluginDependencies(const QString &pluginName);

    void parseAppListInfo();
    bool getAppInfo(const QString &name, PhotoAppInfo *out) const;
    void multiMenuAConfig(QVector<PhotoMenuCfgItem> &out);
    void multiMenuBConfig(QVector<PhotoMenuCfgItem> &out);
    bool findPluginEntry(const QString &pluginName, PhotoCodecPluginInfo *out) const;
    bool shellExtInfo(const QString &pluginName, ShellExtPluginInfo *out) const;
    QList<PhotoAppGroup> appGroups() const { return m_appList.appGroups(); }
    QString appListPackageVersion() const { return m_appList.appListVersion(); }
    bool isBuiltInAppList() const { return m_builtInAppList; }
    QString appListPath() const { return m_appListPath; }
    bool isStopped() const { return m_stopped; }

signals:
    void downloadServerConnected();
    void pluginControlStatusChanged(const PhotoPluginStatus &status);
    void plgApplistStatusChanged(const PhotoPluginStatus &status);
    void plgApplistUpdated();

public slots:
    void pluginDownLoadSuccess(bool alreadyLocal = false);
    void pluginDownLoadFailed();
    void pluginDownLoadStatusChange(double fraction);

private:
    struct QueuedPlugin
    {
        QString name;
        QStringList dependencies;
    };

    void checkOwnVersion();
    QString resolveAppListPath();
    void loadAppList(const QString &path);
    QByteArray builtInAppList();
    bool attribute(const QString &pluginName, KPluginManager::Attribute *out);
    void collectDependencies(const QString &pluginName, QSet<QString> &visited, QStringList &found);
    void startPluginLoad(const QString &name, const QStringList &dependencies);
    void finishLoad(const PhotoPluginStatus &status);
    void emitStatus(const PhotoPluginStatus &status);
    void dropLoader();
    void clearPluginCaches();
    QDateTime now() const;

    Services m_services;
    QString m_appListPath;
    PhotoAppList m_appList;
    QList<QueuedPlugin> m_queue;
    QString m_currentPlugin;
    bool m_appListUpdatePending = false;
    bool m_builtInAppList = false;
    bool m_stopped = false;
    bool m_firstAutoCheck = true;
    // Keyed by plug-in and file: one plug-in's folder holds several files that are asked for.
    QHash<QPair<QString, QString>, QString> m_pathCache;
    QMap<QString, KPluginManager::Attribute> m_attributeCache;
    QMap<QString, QStringList> m_dependencyCache;
    QPointer<KPluginLoader> m_loader;
    QReadWriteLock m_lock;
};
