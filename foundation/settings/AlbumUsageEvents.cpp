/*
 * Turns album actions into named events with text fields and hands them to the usage collector.
 * The report functions list their field names and go through reportAlbumEvent(), which builds the
 * map, then fillCommonTelemetryFields(), which adds the common fields, and postGeneralEvent(),
 * which drops the event without a collector or consent and otherwise converts it to Qt strings.
 * The services are looked up anew for each event, so nothing is kept here between calls.
 */
#include "foundation/settings/AlbumUsageEvents.h"

#include "foundation/helpers/InstallPaths.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/MultiWindowAccess.h"
#include "foundation/services/ShellAccess.h"
#include "foundation/services/UsageEventCollector.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/UsageConsent.h"

#include <initializer_list>
#include <utility>

namespace MultiHelper {

namespace {
using Fields = std::map<std::wstring, std::wstring>;

PSettings *settings()
{
    const ShellAccess *shell = HelperServices::current().shell;
    return shell ? shell->settings() : nullptr;
}

QString launchSource()
{
    const ShellAccess *shell = HelperServices::current().shell;
    const MultiWindowAccess *window = shell ? shell->currentMultiWindow() : nullptr;
    // Empty before the main window exists, so an early event carries an empty "src".
    return window ? window->multiSource() : QString();
}

void postGeneralEvent(const std::wstring &eventName, const Fields &fields)
{
    UsageEventCollector *collector = HelperServices::current().collector;
    if (!collector || !isUsageCollectionAllowed(settings()))
        return;
    QMap<QString, QString> texts;
    for (const auto &field : fields)
        texts.insert(QString::fromStdWString(field.first), QString::fromStdWString(field.second));
    collector->postGeneralEvent(QString::fromStdWString(eventName), texts);
}

void reportAlbumEvent(const wchar_t *eventName,
                      std::initializer_list<std::pair<const wchar_t *, QString>> values)
{
    // A field name listed twice would keep its last value, as the map holds one entry per name.
    Fields fields;
    for (const auto &value : values)
        fields[value.first] = value.second.toStdWString();
    fillCommonTelemetryFields(eventName, fields);
}
} // namespace

void fillCommonTelemetryFields(const std::wstring &eventName, Fields &fields)
{
    const PSettings *values = settings();
    // fields is the caller's map: the common values stay in it after the call, even when the event
    // is not posted.
    fields[L"src"] = launchSource().toStdWString();
    fields[L"plugin_version"] = values ? values->distSrc().toStdWString() : std::wstring();
    // Both versions go into one arg() call, which replaces the markers in a single pass, so a "%1"
    // inside a version would not be expanded. "12.1" and "3.4" give "12.1/3.4".
    fields[L"framework"]
        = QStringLiteral("%1/%2").arg(suiteVersion(), pluginFileVersion()).toStdWString();
    postGeneralEvent(eventName, fields);
}

void reportAlbumActionEvent(const QString &action, const QString &type, const QString &button)
{
    reportAlbumEvent(L"pcview_album_action",
                     { { L"action", action }, { L"type", type }, { L"button", button } });
}

void reportAlbumFilterEvent(const QString &action, const QString &folders, const QString &volume,
                            const QString &form)
{
    reportAlbumEvent(L"pcview_album_filter",
                     { { L"action", action },
                       { L"folders", folders },
                       { L"volume", volume },
                       { L"form", form } });
}

void reportAlbumFunClickEvent(const QString &type, const QString &click)
{
    reportAlbumEvent(L"pcview_album_funclick", { { L"type", type }, { L"click", click } });
}

void reportAlbumCloudAlbumEvent(const QString &type, const QString &action)
{
    reportAlbumEvent(L"pcview_album_cloudalbum", { { L"type", type }, { L"action", action } });
}

// Uses the same field names as reportAlbumActionEvent(); only the event name tells the two apart.
void reportAlbumRightClickEvent(const QString &action, const QString &type, const QString &button)
{
    reportAlbumEvent(L"pcview_album_rightclick",
                     { { L"action", action }, { L"type", type }, { L"button", button } });
}

// Shares its two field names with reportAlbumCloudAlbumEvent(), so here too the event name
// separates them.
void reportAlbumAddEvent(const QString &type, const QString &action)
{
    reportAlbumEvent(L"pcview_album_add", { { L"type", type }, { L"action", action } });
}

} // namespace MultiHelper
