#pragma once

#include "foundation/helpers/PhotoAppGroup.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "foundation/helpers/PhotoAutoPluginInfo.h"
#include "foundation/helpers/PhotoCodecPluginInfo.h"
#include "foundation/helpers/PhotoMenuCfgItem.h"
#include "foundation/helpers/ShellExtPluginInfo.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>

class QJsonObject;

// The tables of one app-list document: the app-center groups (the "default" entries last), the
// two right-click menus, the codec plug-ins, the file-manager extensions and the plug-ins fetched
// without being asked for. A parse replaces every table; lookups copy records out, so a caller's
// copy outlives the next parse. GUI thread.
class PhotoAppList
{
public:
    // The installed version of a plug-in, empty when unknown.
    using VersionLookup = std::function<QString(const QString &pluginName)>;

    // Anything but a JSON object empties every table.
    void parse(const QByteArray &document, const VersionLookup &installedVersion, bool windowsXp);

    bool getAppInfo(const QString &name, PhotoAppInfo *out) const;
    bool findPluginEntry(const QString &pluginName, PhotoCodecPluginInfo *out) const;
    bool shellExtInfo(const QString &pluginName, ShellExtPluginInfo *out) const;

    QList<PhotoAppGroup> appGroups() const { return m_groups; }
    QVector<PhotoMenuCfgItem> menuA() const { return m_menuA; }
    QVector<PhotoMenuCfgItem> menuB() const { return m_menuB; }
    QList<PhotoCodecPluginInfo> codecPlugins() const { return m_codecs; }
    QMap<QString, PhotoAutoPluginInfo> autoPlugins() const { return m_autoPlugins; }
    QString documentVersion() const { return m_documentVersion; }

    // Kept across parses until a parse finds it empty and fills it with the document's version.
    QString appListVersion() const { return m_appListVersion; }
    void setAppListVersion(const QString &version) { m_appListVersion = version; }

private:
    enum class EntryKind { AppCenter, Default };

    static QList<PhotoAppInfo> readEntries(const QJsonObject &owner, const QString &key,
                                           EntryKind kind, const VersionLookup &installedVersion,
                                           bool windowsXp);
    static QVector<PhotoMenuCfgItem> readMenu(const QJsonObject &document, const QString &key);
    void readPlugins(const QJsonObject &document, const VersionLookup &installedVersion,
                     bool windowsXp);

    QList<PhotoAppGroup> m_groups;
    QVector<PhotoMenuCfgItem> m_menuA;
    QVector<PhotoMenuCfgItem> m_menuB;
    QList<PhotoCodecPluginInfo> m_codecs;
    QMap<QString, ShellExtPluginInfo> m_shellExtensions;
    QMap<QString, PhotoAutoPluginInfo> m_autoPlugins;
    QString m_documentVersion;
    QString m_appListVersion;
};
