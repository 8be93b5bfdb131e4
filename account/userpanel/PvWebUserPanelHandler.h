#pragma once

#include "account/userpanel/UserPanelServices.h"
#include "platform/suite/web/KxWebViewAsynJSObject.h"

#include <QMap>
#include <QString>

struct KxWebViewJSContext;
class WebViewContainer;

// The cloud client's answer to a call: its fields by name.
using KRpcResponse = QMap<QString, QString>;

// The account panel page's script object. The page calls the public slots by name; each reads
// the call's arguments and fills the reply, or answers later with an event. Nothing a call
// carries starts a program or opens an address by itself: only this program's own album view,
// the suite's message centre, and https pages of the suite's own hosts. GUI thread only.
class PvWebUserPanelHandler : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    // The container owns the handler and delivers its events.
    PvWebUserPanelHandler(const UserPanelServices &services, WebViewContainer *container);
    ~PvWebUserPanelHandler() override;

signals:
    void panelNewSize(int width, int height);

public slots:
    void openOvraPhotoAlbum(KxWebViewJSContext &ctx);
    void getCloudStorageSpaceInfo(KxWebViewJSContext &ctx);
    void getCurrentSkinName(KxWebViewJSContext &ctx);
    void openUrlViaOVRA(KxWebViewJSContext &ctx);
    void openMsgCenter(KxWebViewJSContext &ctx);
    void setWindowSize(KxWebViewJSContext &ctx);

    // Not a page method: it takes no call context, so the bridge never reaches it.
    void onGetCloudStorageInfoFinished(bool ok, const QString &callId,
                                       const KRpcResponse &response);

private:
    bool launchLumigrid(const QString &src, const QString &tab);
    void openUrl(const QString &url);
    bool isOpenableUrl(const QUrl &url) const;
    void sendSpaceInfo(const QJsonObject &payload);

    const UserPanelServices &m_services;
};
