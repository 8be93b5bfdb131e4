/*
 * Resolves the page address and the lifetime of a hidden panel, keeping each answer in an optional
 * that also marks whether the lookup was done. The address is chosen by the static panelUrl(),
 * which depends on its arguments alone; url() gathers those and stores the result.
 * takeDestroyDelay() reads its two limits through delaySetting(), then grows the delay in memory
 * without writing it back.
 */
#include "account/userpanel/PvUserPanelSettings.h"

#include "foundation/core/LogFacade.h"
#include "platform/suite/web/KWebViewDebugFlag.h"

#include <QtGlobal>
#include <limits>

namespace {

const QString kDebugUrlKey = QStringLiteral("debug_userpanelurl");
const QString kStayShownKey = QStringLiteral("debug_stayshowuserpanel");
const QString kMaxDestroyKey = QStringLiteral("userpanel_maxDestroyTime");
const QString kBaseDestroyKey = QStringLiteral("userpanel_baseDestroyTime");
const QString kPageFolder = QStringLiteral("html_userpanel");
constexpr quint64 kDefaultMaxDestroyMs = 600000;
constexpr quint64 kDefaultBaseDestroyMs = 10000;

} // namespace

PvUserPanelSettings::PvUserPanelSettings(platform::SettingsStore &store, UrlPattern urlPattern,
                                         const QString &moduleDir)
    : m_settings(store)
    , m_urlPattern(std::move(urlPattern))
    , m_moduleDir(moduleDir)
{
}

QUrl PvUserPanelSettings::panelUrl(bool webDebug, const QString &debugUrl, const QString &pattern,
                                   const QString &moduleDir)
{
    if (webDebug && !debugUrl.isEmpty())
        return QUrl(debugUrl, QUrl::TolerantMode);
    if (pattern.isEmpty())
        return QUrl::fromLocalFile(moduleDir + QStringLiteral("/mui/html_userpanel/index.html"));
    return QUrl(pattern.arg(kPageFolder), QUrl::TolerantMode);
}

QUrl PvUserPanelSettings::url()
{
    if (!m_url) {
        // The debug key is read only while web debugging is on. The stored result means that
        // switching debugging later doesn't change the address in this run.
        const bool webDebug = KWebViewDebugFlag::IsEnableWebDebug();
        const QString debugUrl = webDebug ? m_settings.value(kDebugUrlKey).toString() : QString();
        m_url
            = panelUrl(webDebug, debugUrl, m_urlPattern ? m_urlPattern() : QString(), m_moduleDir);
    }
    return *m_url;
}

bool PvUserPanelSettings::stayShown()
{
    if (!m_stayShown)
        m_stayShown = m_settings.value(kStayShownKey, false).toBool();
    return *m_stayShown;
}

quint64 PvUserPanelSettings::delaySetting(const QString &key, quint64 defaultValue) const
{
    if (!m_settings.contains(key))
        return defaultValue;
    bool ok = false;
    // A stored value that doesn't convert to an unsigned number is logged and replaced by the
    // default; 0 converts, so it is kept.
    const uint value = m_settings.value(key).toUInt(&ok);
    if (ok)
        return value;
    logWriteFmt(2, "", 0, "PvUserPanelSettings::delaySetting", "photo_userpanel",
                "not a delay in ms[key:%s]", qUtf8Printable(key), kLogEnd);
    return defaultValue;
}

int PvUserPanelSettings::takeDestroyDelay()
{
    if (!m_maxDestroyDelay)
        m_maxDestroyDelay = delaySetting(kMaxDestroyKey, kDefaultMaxDestroyMs);
    if (!m_destroyDelay)
        m_destroyDelay = delaySetting(kBaseDestroyKey, kDefaultBaseDestroyMs);
    // With the defaults, successive hides get 10000, 20000, 40000 and so on up to 320000, then
    // 600000 from there on. The cap applies to the stored next value, so the first delay is the
    // base as configured, even above the maximum.
    const quint64 delay = *m_destroyDelay;
    // Both are at most an unsigned int's range, so twice the delay cannot overflow.
    m_destroyDelay = qMin(delay * 2, *m_maxDestroyDelay);
    // Timers take an int, so a larger setting is cut to the largest int instead of turning
    // negative.
    return int(qMin<quint64>(delay, std::numeric_limits<int>::max()));
}
