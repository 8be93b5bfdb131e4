#pragma once

#include <QString>

// The plug-in store: plug-ins installed as folders below the program folder's "addons", and
// a repository folder (the suite's setting "6.0/Common/PluginRepository") that plug-ins are
// fetched from by a KPluginLoader. Nothing is fetched over the network.
//
// Read-only after construction except for the copy interval; safe from any thread.
class KPluginManager
{
public:
    // What the store knows of an installed plug-in.
    struct Attribute
    {
        QString name;
        QString host;
        QString version;
        // Names separated by ";".
        QString dependencies;
    };

    KPluginManager(const QString &addonsFolder, const QString &repositoryFolder);

    QString addonsFolder() const { return m_addonsFolder; }
    QString repositoryFolder() const { return m_repositoryFolder; }

    // True and a filled record when the plug-in is installed for that host. The last argument
    // is unused.
    bool getPluginAttrByHost(const QString &host, const QString &pluginName, Attribute *out,
                             void *reserved) const;

    // A loader copies one file per step of this interval, so a fetch reports progress without
    // blocking the GUI thread.
    int copyStepInterval() const { return m_copyStepInterval; }
    void setCopyStepInterval(int milliseconds) { m_copyStepInterval = milliseconds; }

private:
    QString m_addonsFolder;
    QString m_repositoryFolder;
    int m_copyStepInterval = 5;
};
