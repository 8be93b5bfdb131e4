/*
 * Turns a JSON app list into typed tables: first the plug-ins, then the groups, then the two
 * menus. Missing keys and values of the wrong type become defaults through text and flag, so no
 * step reports an error. A caller's lookup can replace written versions with installed ones. On
 * Windows XP, unsupported apps and automatic plug-ins are dropped while reading, so the getters
 * and lookups do not see them.
 */
#include "app/plugins/PhotoAppList.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kPluginApp = QStringLiteral("pluginApp");

// A missing key or a value that is not a string gives an empty string; the number 5 is not
// converted to "5".
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// The fallback also applies to a value that is not a JSON boolean, so the string "true" yields
// whatever the caller passed as missing.
bool flag(const QJsonObject &object, const char *key, bool missing)
{
    return object.value(QLatin1String(key)).toBool(missing);
}

// The installed version when known, else the written one.
QString versionOf(const QString &pluginName, const QString &written,
                  const PhotoAppList::VersionLookup &installedVersion)
{
    // An empty std::function throws when called, so it is tested first.
    const QString installed = installedVersion ? installedVersion(pluginName) : QString();
    // The installed version wins even when it is lower: written "2.0" with installed "1.5" gives
    // "1.5".
    return installed.isEmpty() ? written : installed;
}

} // namespace

void PhotoAppList::parse(const QByteArray &document, const VersionLookup &installedVersion,
                         bool windowsXp)
{
    const QJsonDocument json = QJsonDocument::fromJson(document);
    // Broken JSON or a top-level array becomes an empty object here and runs through the same
    // steps, which is how old tables get emptied.
    const QJsonObject object = json.isObject() ? json.object() : QJsonObject();

    m_documentVersion = text(object, "version");
    readPlugins(object, installedVersion, windowsXp);
    if (m_appListVersion.isEmpty())
        m_appListVersion = m_documentVersion;

    QList<PhotoAppGroup> groups;
    for (const QJsonValue &value : object.value(QLatin1String("appCenter")).toArray()) {
        const QJsonObject groupObject = value.toObject();
        PhotoAppGroup group;
        // The name in the document is the translation key; translate returns it unchanged when
        // there is no translation. Entry names stay untranslated, so getAppInfo can match them in
        // any language.
        group.name = QCoreApplication::translate("AppCenterCfg",
                                                 text(groupObject, "name").toUtf8().constData());
        group.icon = text(groupObject, "icon");
        group.apps = readEntries(groupObject, QStringLiteral("data"), EntryKind::AppCenter,
                                 installedVersion, windowsXp);
        // A group whose entries were all filtered out is dropped, so no group in m_groups is
        // empty.
        if (!group.apps.isEmpty())
            groups.append(group);
    }
    // This group has neither name nor icon. Being last, it also loses to an app-center entry of
    // the same name in getAppInfo.
    PhotoAppGroup defaults;
    defaults.apps = readEntries(object, QStringLiteral("default"), EntryKind::Default,
                                installedVersion, windowsXp);
    if (!defaults.apps.isEmpty())
        groups.append(defaults);
    m_groups = groups;

    m_menuA = readMenu(object, QStringLiteral("MultiMenuA"));
    m_menuB = readMenu(object, QStringLiteral("MultiMenuB"));
}

// Each table is cleared before it is filled, so an absent array leaves an empty table, not the
// previous document's entries.
void PhotoAppList::readPlugins(const QJsonObject &document, const VersionLookup &installedVersion,
                               bool windowsXp)
{
    m_codecs.clear();
    for (const QJsonValue &value : document.value(QLatin1String("photocodec")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString name = text(entry, "pluginName");
        // Codecs stay in document order with duplicates kept; findPluginEntry takes the first
        // match.
        m_codecs.append({ name, versionOf(name, text(entry, "version"), installedVersion) });
    }

    m_shellExtensions.clear();
    for (const QJsonValue &value : document.value(QLatin1String("shellext")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString name = text(entry, "pluginName");
        // The extension keeps its written version, without a lookup. A repeated name replaces the
        // earlier entry.
        m_shellExtensions.insert(
            name, { name, text(entry, "version"), flag(entry, "psdSupport", false) });
    }

    m_autoPlugins.clear();
    for (const QJsonValue &value : document.value(QLatin1String("autoPlugin")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString name = text(entry, "pluginName");
        const bool xp = flag(entry, "xp", false);
        // A missing "xp" counts as unsupported here, the reverse of "xpSupport" in readEntries.
        // Nameless entries are dropped because the name is the map key and later the name to
        // request.
        if ((windowsXp && !xp) || name.isEmpty())
            continue;
        m_autoPlugins.insert(
            name, { name, versionOf(name, text(entry, "version"), installedVersion), xp });
    }
}

QList<PhotoAppInfo> PhotoAppList::readEntries(const QJsonObject &owner, const QString &key,
                                              EntryKind kind, const VersionLookup &installedVersion,
                                              bool windowsXp)
{
    QList<PhotoAppInfo> entries;
    for (const QJsonValue &value : owner.value(key).toArray()) {
        const QJsonObject object = value.toObject();
        PhotoAppInfo entry;
        // Entries are taken as XP-capable and supported unless the document says otherwise.
        entry.xpSupport = flag(object, "xpSupport", true);
        if (windowsXp && !entry.xpSupport)
            continue;
        entry.type = text(object, "type");
        entry.name = text(object, "name");
        entry.icon = text(object, "icon");
        entry.pluginName = text(object, "pluginName");
        entry.params = text(object, "params");
        entry.support = flag(object, "support", true);
        entry.version = text(object, "version");
        // guideType is read only for app-center entries and isAIApp only for default ones; the
        // other kind keeps the initial value of PhotoAppInfo.
        if (kind == EntryKind::AppCenter)
            entry.guideType = text(object, "guideType");
        entry.newVer = flag(object, "newVer", false);
        entry.introduce = text(object, "introduce");
        if (kind == EntryKind::Default)
            entry.isAIApp = flag(object, "isAIApp", false) ? 1 : 0;
        // Other entry types keep the written version, even if they name a plug-in.
        if (entry.type == kPluginApp)
            entry.version = versionOf(entry.pluginName, entry.version, installedVersion);
        const QJsonObject extend = object.value(QLatin1String("extendInfo")).toObject();
        // Values of mixed types are flattened to text: 3 becomes "3" and true becomes "true",
        // while a nested array or object becomes an empty string.
        for (auto it = extend.begin(); it != extend.end(); ++it)
            entry.extendInfo.insert(it.key(), it.value().toVariant().toString());
        // An entry without a plug-in name is dropped whatever its type.
        if (!entry.pluginName.isEmpty())
            entries.append(entry);
    }
    return entries;
}

// Keeps every array element in order; intlHidden is only carried along, so hiding the item is left
// to the reader of the menu.
QVector<PhotoMenuCfgItem> PhotoAppList::readMenu(const QJsonObject &document, const QString &key)
{
    QVector<PhotoMenuCfgItem> items;
    for (const QJsonValue &value : document.value(key).toArray()) {
        const QJsonObject object = value.toObject();
        items.append({ text(object, "name"), text(object, "icon"), text(object, "shortcut"),
                       flag(object, "intlHidden", false) });
    }
    return items;
}

// Compares names without regard to case, so "photoprint" finds "PhotoPrint", and returns the first
// match in group order. A null out makes it a plain presence test; without a match, out is left
// untouched.
bool PhotoAppList::getAppInfo(const QString &name, PhotoAppInfo *out) const
{
    const QString wanted = name.toLower();
    for (const PhotoAppGroup &group : m_groups) {
        for (const PhotoAppInfo &entry : group.apps) {
            if (entry.name.toLower() == wanted) {
                if (out)
                    *out = entry;
                return true;
            }
        }
    }
    return false;
}

// Ignores case as getAppInfo does; the copied record carries the spelling of the document.
bool PhotoAppList::findPluginEntry(const QString &pluginName, PhotoCodecPluginInfo *out) const
{
    const QString wanted = pluginName.toLower();
    for (const PhotoCodecPluginInfo &codec : m_codecs) {
        if (codec.pluginName.toLower() == wanted) {
            if (out)
                *out = codec;
            return true;
        }
    }
    return false;
}

// Unlike the other two lookups this one is case-sensitive, because the name is used directly as
// the map key.
bool PhotoAppList::shellExtInfo(const QString &pluginName, ShellExtPluginInfo *out) const
{
    const auto it = m_shellExtensions.constFind(pluginName);
    if (it == m_shellExtensions.constEnd())
        return false;
    if (out)
        *out = it.value();
    return true;
}
