#pragma once

#include "image/model/PictureEventReporter.h"

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <string>

class DcTaskQueue;
class LoginState;
class PhotoDataCollect;
class PhotoStartupContext;
class PSettings;
class WindowsVersionProvider;

// The program's named usage events: one builder per event, with the fields the event carries,
// posted through the usage road (consent first). The views and the picture decoder call the
// builders and never post themselves. Any thread may call them.
class PhotoUsageEvents : public PictureEventReporter
{
public:
    struct Services
    {
        PhotoDataCollect &poster;
        DcTaskQueue &queue;
        // Null: no settings (plan A and no consent).
        const PSettings *settings = nullptr;
        // Null: nobody is logged in.
        const LoginState *login = nullptr;
        const PhotoStartupContext &startup;
        const WindowsVersionProvider &windows;
    };

    explicit PhotoUsageEvents(const Services &services);

    // The launch source, as every event's "entrance" carries it: asked until the start-up set
    // it, then kept for the process.
    QString dcEntranceValue() const;
    // "win7", "win8", "win10" or "other".
    QString osVersionKey() const;
    const QString &dcOsVersionKey() const { return m_osVersionKey; }

    void reportAppListFunctionClick(const QString &location, const QString &name,
                                    const QString &number, const QString &ifrecommend,
                                    const QString &ifsuccess, const QString &id, const QString &tag,
                                    const QString &responseid);
    void reportSurveyProtectSwitch(const QString &type, bool on);
    void reportWindowBasicClick(const QString &action, const QString &location);
    void reportRightClickDllLoad(const QString &source);
    void reportRightClickDllLoadResult(const QString &state, const QString &reason,
                                       const QString &ver);
    // Posted through the task queue.
    void reportFallbackCodecEvent(const QString &path, const QSize &size, bool ok) override;
    void reportLoginResult(int action, const QString &function);
    void reportLoginShow(const QString &source, const QString &function);
    void reportActionEntranceEvent(const QString &action, int kind, int time);
    void reportWindowPopup(const QString &location, const QString &action);
    void reportOtherSoftwareName(const QString &name);
    void reportPluginFramePerf(const QString &appId, const QString &reportType,
                               const QString &elapsed, const QStringList &expand);
    void reportSurveyFuncRelated(bool ok, const QString &failReason, const QString &funcName,
                                 const QString &oldRelated);
    void reportPicInfoPanelEvent(const QString &scr, const QString &action, const QString &tab,
                                 const QString &button);
    void reportPixmapResult(bool ok, const QString &path, const QSize &size,
                            const QString &info) override;
    void reportRightListFuncClick(const QString &action);
    void reportRightClickListShow(bool functionLost, const QString &ver, const QString &action);
    void reportOvraPluginRunResult(const QString &pluginName, const QString &src,
                                   const QString &method, bool ok, const QString &failReason);
    void reportOvraPluginRunStart(const QString &pluginName, const QString &src,
                                  const QString &method);
    // Reports to the remote configuration instead of the collector; kind 0 shown, 1 clicked.
    void collectAugurResourceEvent(int kind, const QString &resourceId, const QString &mkKey,
                                   const QString &csource, const QString &clickArg);
    void reportHeadAccountIconClick(const QString &action, int kind, const QString &location);
    void reportTitleListFuncClick(const QString &action);
    void reportWindowVersionChange(const QString &version, const QString &way, const QString &time,
                                   bool changed);
    void reportAccountPanelShow();

    // The event name of reportActionEntranceEvent's kind; empty for an unknown kind.
    static QString settingEventKey(int kind);

private:
    using Fields = std::map<std::wstring, std::wstring>;

    void post(const wchar_t *eventName, const Fields &fields);
    std::wstring entrance() const;

    Services m_services;
    QString m_osVersionKey;
    mutable std::mutex m_entranceMutex;
    mutable QString m_entrance;
};
