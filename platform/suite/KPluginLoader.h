#pragma once

#include "platform/suite/KPluginManifest.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class KPluginManager;
class QTemporaryDir;

// Fetches one plug-in (and the dependencies handed to it) from the store's repository into its
// addons folder. Each plug-in is copied file by file into a hidden staging folder, one file per
// timer step, every file checked against the SHA-256 of the repository's manifest; only a
// complete and matching copy is moved into place, so a failed fetch installs nothing and leaves
// the installed copy as it was. A load ends with exactly one of pluginLoadSuccess and
// pluginLoadFailed, after loadProgress reports (a fraction 0 to 1).
//
// GUI thread (or any one thread with an event loop).
class KPluginLoader : public QObject
{
    Q_OBJECT

public:
    KPluginLoader(KPluginManager &store, QObject *parent, const QString &pluginName,
                  const QString &displayName);
    ~KPluginLoader() override;

    // True when the plug-in is installed and the repository holds no newer copy.
    bool checkPluginIsInLocal() const;
    void setDependPlugin(const QStringList &pluginNames);
    // Starts the fetch; every mode runs asynchronously.
    void load(int mode);
    // The installed folder (after success: the one just installed); empty when none.
    QString pluginDirPath() const;
    // Why the last load failed, for the caller's log.
    QString errorText() const { return m_errorText; }

signals:
    void pluginLoadSuccess();
    void pluginLoadFailed();
    void loadProgress(double fraction);

private:
    struct Job
    {
        QString name;
        QString sourceFolder;
        KPluginManifest manifest;
        std::unique_ptr<QTemporaryDir> staging;
    };

    bool isLocal(const QString &pluginName) const;
    bool prepareJob(const QString &pluginName);
    void onStep();
    bool copyFile(const Job &job, const KPluginManifest::File &file);
    bool install(Job &job);
    void fail(const QString &why);

    KPluginManager &m_store;
    QString m_pluginName;
    QStringList m_dependencies;
    std::vector<Job> m_jobs;
    size_t m_jobIndex = 0;
    int m_fileIndex = 0;
    int m_filesDone = 0;
    int m_filesTotal = 0;
    QString m_installedFolder;
    QString m_errorText;
    QTimer m_stepTimer;
    bool m_finished = false;
};
