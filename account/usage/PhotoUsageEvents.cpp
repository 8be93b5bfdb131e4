/*
 * Builds the program's usage events, each a name with text fields, and hands them to the poster,
 * which asks for the consent. Apart from three methods they go through post() on the caller's
 * thread: the fallback codec event is queued, the action event picks its name from a table, and
 * the resource event goes to KPrivilegeResource after its own consent test. Many events carry the
 * entrance, which is read from the startup context when first needed and then kept.
 */
#include "account/usage/PhotoUsageEvents.h"

#include "account/usage/AsyncPostGeneralEvent.h"
#include "account/usage/DcTaskQueue.h"
#include "account/usage/PhotoDataCollect.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/PSettings.h"
#include "platform/files/RegularFile.h"
#include "platform/probes/WindowsVersionProvider.h"
#include "platform/suite/KPrivilegeResource.h"

#include <QFile>

namespace {

constexpr int kHeaderBytes = 12;

std::wstring text(const QString &value)
{
    return value.toStdWString();
}

std::wstring number(qint64 value)
{
    return std::to_wstring(value);
}

} // namespace

// osVersionKey() reads m_services, so m_services must be declared above m_osVersionKey in the
// class. The key is found once and then reused.
PhotoUsageEvents::PhotoUsageEvents(const Services &services)
    : m_services(services)
    , m_osVersionKey(osVersionKey())
{
}

QString PhotoUsageEvents::dcEntranceValue() const
{
    // Events may be reported from several threads, and this const getter writes the kept value.
    std::lock_guard<std::mutex> lock(m_entranceMutex);
    // Once a source is found it stays the same for later events; an empty one is not kept, so the
    // startup context is asked again next time.
    if (m_entrance.isEmpty())
        m_entrance = m_services.startup.launchSource();
    return m_entrance;
}

std::wstring PhotoUsageEvents::entrance() const
{
    return text(dcEntranceValue());
}

QString PhotoUsageEvents::osVersionKey() const
{
    const WindowsVersionProvider &windows = m_services.windows;
    // Each key covers a range: 6.1 gives "win7", 6.2 up to but not including 10.0 gives "win8", so
    // 6.3 does too, and 10.0 or later gives "win10". Windows 11 still counts as version 10.0 and
    // falls there as well. Anything below 6.1 is "other".
    if (windows.isWindowsVersionOrGreater(6, 1, 0) && !windows.isWindowsVersionOrGreater(6, 2, 0))
        return QStringLiteral("win7");
    if (windows.isWindowsVersionOrGreater(6, 2, 0) && !windows.isWindowsVersionOrGreater(10, 0, 0))
        return QStringLiteral("win8");
    if (windows.isWindowsVersionOrGreater(10, 0, 0))
        return QStringLiteral("win10");
    return QStringLiteral("other");
}

// The fields are a map, so their order in the callers' lists has no effect, and of two entries
// with the same key in such a list only the first would be kept.
void PhotoUsageEvents::post(const wchar_t *eventName, const Fields &fields)
{
    m_services.poster.postDcGeneralEvent(eventName, fields, 0, 0);
}

void PhotoUsageEvents::reportAppListFunctionClick(const QString &location, const QString &name,
                                                  const QString &number, const QString &ifrecommend,
                                                  const QString &ifsuccess, const QString &id,
                                                  const QString &tag, const QString &responseid)
{
    // Without settings the style is reported as plan A, "5.4-A". The parameter number hides the
    // helper number() inside this method.
    const bool planB = m_services.settings && m_services.settings->appcenterPanelPlanB();
    post(L"pcview_notappcenter_applistfunction_click",
         { { L"location", text(location) },
           { L"name", text(name) },
           { L"number", text(number) },
           { L"ifrecommend", text(ifrecommend) },
           { L"ifsuccess", text(ifsuccess) },
           { L"id", text(id) },
           { L"tag", text(tag) },
           { L"responseid", text(responseid) },
           { L"entrance", entrance() },
           { L"style", planB ? L"5.4-B" : L"5.4-A" } });
}

void PhotoUsageEvents::reportSurveyProtectSwitch(const QString &type, bool on)
{
    post(L"pcview_basic_survey_protect",
         { { L"type", text(type) }, { L"switch", on ? L"open" : L"close" } });
}

void PhotoUsageEvents::reportWindowBasicClick(const QString &action, const QString &location)
{
    post(L"pcview_basic_window_basicclick",
         { { L"action", text(action) },
           { L"location", text(location) },
           { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportRightClickDllLoad(const QString &source)
{
    post(L"pcview_system_rightclick_dllload",
         { { L"source", text(source) }, { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportRightClickDllLoadResult(const QString &state, const QString &reason,
                                                     const QString &ver)
{
    post(L"pcview_system_rightclick_dllloadresult",
         { { L"state", text(state) },
           { L"reason", text(reason) },
           { L"ver", text(ver) },
           { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportFallbackCodecEvent(const QString &path, const QSize &size, bool ok)
{
    // The text after the last dot, in lower case: "Photo.HEIC" gives "heic". A path without a dot
    // is used whole.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = (dot < 0 ? path : path.mid(dot + 1)).toLower();
    // All values are turned into text now, because the task runs later on another thread. QSize
    // counts as empty when either side is zero or less, so 0x600 reports "null" for both width and
    // height.
    Fields fields { { L"result", ok ? L"1" : L"0" },
                    { L"system", number(m_services.windows.buildVersion()) },
                    { L"picid", text(path) },
                    { L"suffix", text(suffix) },
                    { L"width", size.isEmpty() ? L"null" : number(size.width()) },
                    { L"height", size.isEmpty() ? L"null" : number(size.height()) } };
    // Queued so that the calling thread does not wait for the post; the consent is asked when the
    // worker runs the task. The fields are moved into the task and must not be used after this.
    m_services.queue.enqueueDcTask(std::make_shared<AsyncPostGeneralEvent>(
        m_services.poster, QStringLiteral("pcview_basic_others_fallbackcodec"), std::move(fields)));
}

void PhotoUsageEvents::reportLoginResult(int action, const QString &function)
{
    post(L"pcview_login_result",
         { { L"action", number(action) },
           { L"function", text(function) },
           { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportLoginShow(const QString &source, const QString &function)
{
    post(L"pcview_login_show",
         { { L"source", text(source) },
           { L"function", text(function) },
           { L"entrance", entrance() } });
}

QString PhotoUsageEvents::settingEventKey(int kind)
{
    // The position in this table is the kind that callers pass, from 0 to 20, so a new name
    // belongs at the end: one put in between would shift the kinds after it. Kinds 18 and 19 share
    // a name on purpose of the table's numbering and must both stay.
    static const char *const names[] = {
        "pcview_basic_mainwindow_max",
        "pcview_basic_mainwindow_fit",
        "pcview_basic_mainwindow_extend",
        "pcview_basic_mainwindow_fullscreen",
        "pcview_basic_mainwindow_picinfowin",
        "pcview_basic_mainwindow_skin",
        "pcview_basic_set_shortcut",
        "pcview_basic_set_obverse",
        "pcview_basic_set_mouse",
        "pcview_basic_set_rotate",
        "pcview_basic_set_window",
        "pcview_basic_set_playorder",
        "pcview_basic_set_playspeed",
        "pcview_basic_set_transition",
        "pcview_basic_set_scaleanimation",
        "pcview_basic_set_ocrswitch",
        "pcview_basic_maintitlemenu_top",
        "pcview_basic_maintitlemenu_click",
        "pcview_basic_maintitleaccount_click",
        "pcview_basic_maintitleaccount_click",
        "pcview_basic_export_click",
    };
    constexpr int count = int(sizeof(names) / sizeof(names[0]));
    // Kind 20 gives "pcview_basic_export_click"; -1 and 21 lie outside the table and give a null
    // string.
    return kind >= 0 && kind < count ? QString::fromLatin1(names[kind]) : QString();
}

void PhotoUsageEvents::reportActionEntranceEvent(const QString &action, int kind, int time)
{
    Fields fields { { L"action", text(action) }, { L"entrance", entrance() } };
    // The time is sent for kind 0, the "max" event; for other kinds the argument is ignored.
    if (kind == 0)
        fields[L"time"] = number(time);
    // Kinds 18 and 19 have the same event name, and this field is what tells them apart.
    if (kind == 19)
        fields[L"location"] = L"1";
    m_services.poster.postDcGeneralEvent(settingEventKey(kind).toStdWString(), fields, 0, 0);
}

void PhotoUsageEvents::reportWindowPopup(const QString &location, const QString &action)
{
    post(L"pcview_basic_window_popup",
         { { L"location", text(location) },
           { L"action", text(action) },
           { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportOtherSoftwareName(const QString &name)
{
    post(L"pcview_basic_othersoftware_name",
         { { L"name", text(name) }, { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportPluginFramePerf(const QString &appId, const QString &reportType,
                                             const QString &elapsed, const QStringList &expand)
{
    // A report without a measured time is dropped.
    if (elapsed.isEmpty())
        return;
    Fields fields { { L"appId", text(appId) },
                    { L"reportType", text(reportType) },
                    { L"elapsed", text(elapsed) } };
    for (int i = 0; i < expand.size(); ++i) {
        // The first key has no number and the second starts at 2: the values a, b, c become
        // expand=a, expand2=b and expand3=c. An empty list adds no field.
        const QString key
            = i == 0 ? QStringLiteral("expand") : QStringLiteral("expand%1").arg(i + 1);
        fields[text(key)] = text(expand.at(i));
    }
    post(L"perf_member_plugin_frame", fields);
}

void PhotoUsageEvents::reportSurveyFuncRelated(bool ok, const QString &failReason,
                                               const QString &funcName, const QString &oldRelated)
{
    // The system field holds a key such as "win10" here, whereas reportFallbackCodecEvent() sends
    // the build number under the same field name.
    post(L"pcview_basic_survey_funcrelated",
         { { L"result", ok ? L"succeed" : L"fail" },
           { L"failreason", text(failReason) },
           { L"funcname", text(funcName) },
           { L"oldrelated", text(oldRelated) },
           { L"ovra", text(suiteVersion()) },
           { L"system", text(m_osVersionKey) } });
}

void PhotoUsageEvents::reportPicInfoPanelEvent(const QString &scr, const QString &action,
                                               const QString &tab, const QString &button)
{
    post(L"pcview_basic_picinfopanel",
         { { L"scr", text(scr) },
           { L"action", text(action) },
           { L"tab", text(tab) },
           { L"button", text(button) },
           { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportPixmapResult(bool ok, const QString &path, const QSize &size,
                                          const QString &info)
{
    // These values are sent when the file cannot be opened, so the event is posted either way and
    // an unreadable file differs from an empty one, whose size is "0".
    QString fileSize = QStringLiteral("-1");
    QString header = QStringLiteral("null");
    // Only a regular file is opened: a pipe would block the decoding thread.
    QFile file;
    if (platform::openRegularFileForRead(file, path)) {
        fileSize = QString::number(file.size());
        // Each byte becomes two hex digits, so twelve bytes give 24; a JPEG begins with "FFD8FF".
        // A shorter file gives fewer digits, and an empty one an empty string.
        header = QString::fromLatin1(file.read(kHeaderBytes).toHex().toUpper());
    }
    // The size is written as it comes: 800 by 600 gives "800x600", and a default QSize gives
    // "-1x-1", not the "null" of the fallback codec event.
    post(L"pcview_basic_pixmap_result",
         { { L"result", ok ? L"1" : L"0" },
           { L"picid", text(path) },
           { L"picsize", text(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())) },
           { L"filesize", text(fileSize) },
           { L"header", text(header) },
           { L"info", text(info) } });
}

void PhotoUsageEvents::reportRightListFuncClick(const QString &action)
{
    post(L"pcview_basic_rightlist_funcclick",
         { { L"action", text(action) }, { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportRightClickListShow(bool functionLost, const QString &ver,
                                                const QString &action)
{
    post(L"pcview_rightclick_list_show",
         { { L"action", text(action) },
           { L"functionlost", functionLost ? L"1" : L"0" },
           { L"ver", text(ver) },
           { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportOvraPluginRunResult(const QString &pluginName, const QString &src,
                                                 const QString &method, bool ok,
                                                 const QString &failReason)
{
    // Field names are sent exactly as written, so the capital in failReason makes it another field
    // than the failreason of reportSurveyFuncRelated().
    post(L"pcview_basic_ovraplugin_runresult",
         { { L"pluginName", text(pluginName) },
           { L"src", text(src) },
           { L"method", text(method) },
           { L"result", ok ? L"success" : L"fail" },
           { L"failReason", text(failReason) },
           { L"version", L"2.0" } });
}

void PhotoUsageEvents::reportOvraPluginRunStart(const QString &pluginName, const QString &src,
                                                const QString &method)
{
    // Has pluginName, src and method in common with the result event above; neither carries the
    // entrance.
    post(L"pcview_basic_ovraplugin_runstart",
         { { L"pluginName", text(pluginName) },
           { L"src", text(src) },
           { L"method", text(method) } });
}

void PhotoUsageEvents::collectAugurResourceEvent(int kind, const QString &resourceId,
                                                 const QString &mkKey, const QString &csource,
                                                 const QString &clickArg)
{
    // What the user was shown or clicked is usage data too: it waits for the same consent.
    if (!m_services.poster.isAllowed())
        return;
    const QMap<QString, QString> fields { { QStringLiteral("mk_key"), mkKey },
                                          { QStringLiteral("csource"), csource } };
    // Kind 0 reports a resource as shown and kind 1 as clicked; other kinds send nothing. clickArg
    // is used for a click alone.
    if (kind == 0)
        KPrivilegeResource::collectAugurShow(resourceId, fields, 1, QString());
    else if (kind == 1)
        KPrivilegeResource::collectAugurClicked(resourceId, clickArg, fields, QString());
}

void PhotoUsageEvents::reportHeadAccountIconClick(const QString &action, int kind,
                                                  const QString &location)
{
    // Indexed by kind, with an unused entry at 0. Kinds 2 and 3 both report "2", so from 3 on the
    // content is one less than the kind: 4 gives "3" and 11 gives "10".
    static const char *const contents[]
        = { "", "1", "2", "2", "3", "4", "5", "6", "7", "8", "9", "10" };
    // Keeps the index inside the table above; the upper bound must change together with the table.
    if (kind < 1 || kind > 11)
        return;
    // Without a login service the user is reported as not logged in.
    const bool logined = m_services.login && m_services.login->isLogined();
    post(L"pcview_basic_headaccount_iconclick",
         { { L"action", text(action) },
           { L"state", logined ? L"loginuser" : L"unlogin" },
           { L"entrance", entrance() },
           { L"location", text(location) },
           { L"content", text(QString::fromLatin1(contents[kind])) } });
}

void PhotoUsageEvents::reportTitleListFuncClick(const QString &action)
{
    // An empty action posts nothing; reportRightListFuncClick() has no such test.
    if (action.isEmpty())
        return;
    post(L"pcview_basic_titlelist_funcclick",
         { { L"action", text(action) }, { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportWindowVersionChange(const QString &version, const QString &way,
                                                 const QString &time, bool changed)
{
    // The version is put in lower case, so that spellings differing only in case are reported as
    // one value; way and time are sent as given.
    post(L"pcview_basic_window_versionchange",
         { { L"way", text(way) },
           { L"version", text(version.toLower()) },
           { L"time", text(time) },
           { L"ifchange", changed ? L"change" : L"nochange" },
           { L"entrance", entrance() } });
}

void PhotoUsageEvents::reportAccountPanelShow()
{
    // Both fields are fixed. The content "10" is also what reportHeadAccountIconClick() sends for
    // kind 11, there under another event name.
    post(L"pcview_basic_maintitleaccount_basicclick",
         { { L"action", L"show" }, { L"content", L"10" } });
}
