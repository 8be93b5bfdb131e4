#pragma once

#include "app/placeholders/PlaceholderLocalFiles.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserServices.h"
#include "foundation/services/LoginState.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"

#include <QPointer>

class PMultiControl;
class PhotoContext;

// What the main window's browsing view is built with: the application's formats, the cloud
// manager, the login, the desktop's thumbnail store and the window's controller.
class BrowserWorld : public BrowserController
{
public:
    // Without a login the browser sees nobody logged in; without a controller nothing opens.
    BrowserWorld(PhotoContext &context, PMultiControl *controller, const LoginState *login);

    const BrowserServices &services() const { return m_services; }

    void onDelayInit() override;
    void openPicture(const QString &path) override;
    void refreshPicInfo(const QString &path) override;
    QString compressToolName() const override;

private:
    class NobodyLoggedIn : public LoginState
    {
    public:
        bool isLogined() const override { return false; }
        QString userId() const override { return QString(); }
        void login(int) override { }
    };

    NobodyLoggedIn m_nobody;
    PlaceholderLocalFiles m_localFiles;
    platform::FreedesktopThumbnailCache m_thumbnails;
    QPointer<PMultiControl> m_controller;
    BrowserServices m_services;
};
