#pragma once

#include "foundation/settings/PluginSettings.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// The account panel's values that outlive every panel: the page address and the panel's
// settings in the plug-in's "photo" group, each read once on first use, and the destroy delay,
// which grows at every hide of any panel, so a panel made later starts from the grown delay.
// The program keeps one for the whole run. GUI thread only.
class PvUserPanelSettings
{
public:
    using UrlPattern = std::function<QString()>;

    // urlPattern gives the suite's page address with "%1" for the page's folder (empty when the
    // suite has none); moduleDir is the folder of the program's library.
    PvUserPanelSettings(platform::SettingsStore &store, UrlPattern urlPattern,
                        const QString &moduleDir);

    QUrl url();
    bool stayShown();
    // The delay a hide starts the destroy timer with; the next hide's is twice as long, at most
    // "userpanel_maxDestroyTime".
    int takeDestroyDelay();

    // The page address: the debug address while web debugging is on and it is set, else the
    // pattern for the panel's page, else the page installed beside the program's library.
    static QUrl panelUrl(bool webDebug, const QString &debugUrl, const QString &pattern,
                         const QString &moduleDir);

private:
    quint64 delaySetting(const QString &key, quint64 defaultValue) const;

    PluginSettings m_settings;
    UrlPattern m_urlPattern;
    QString m_moduleDir;
    std::optional<QUrl> m_url;
    std::optional<bool> m_stayShown;
    std::optional<quint64> m_maxDestroyDelay;
    std::optional<quint64> m_destroyDelay;
};
