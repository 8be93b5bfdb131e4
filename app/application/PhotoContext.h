#pragma once

#include "app/application/PhotoSeams.h"

#include <memory>

class ImageFormats;
class PhotoAccount;
class PhotoSkinHost;
class PhotoPluginManager;
class PhotoUsageEvents;
class PictureClassifier;
class UploadCheck;
struct UserPanelServices;
class PSettings;
class PhotoSystemSeams;
struct PvWebUserPanelServices;
class WebViewContainerFactory;

namespace platform {
class SettingsStore;
}

// What the program's windows, title bars, controllers and workers are built with: the settings
// and the store under them, the skin in force, the picture-format registry, the web views pages
// are shown in and the operating system's services. The composition root makes one at start-up and
// hands out the parts by reference; a test makes its own over fakes. It owns only the system's
// services it made.
class PhotoContext
{
public:
    // With the Linux forms of the operating system's services, made for this context.
    PhotoContext(PSettings &settings, platform::SettingsStore &store, PhotoSkinHost &skin,
                 ImageFormats &formats, WebViewContainerFactory &webViews);
    PhotoContext(PSettings &settings, platform::SettingsStore &store, PhotoSkinHost &skin,
                 ImageFormats &formats, WebViewContainerFactory &webViews, const PhotoSeams &seams);
    ~PhotoContext();

    PSettings &settings() const { return m_settings; }
    platform::SettingsStore &settingsStore() const { return m_store; }
    PhotoSkinHost &skin() const { return m_skin; }
    ImageFormats &formats() const { return m_formats; }
    // Makes the web views of the windows that show pages.
    WebViewContainerFactory &webViews() const { return m_webViews; }
    const PhotoSeams &seams() const { return m_seams; }
    // The usage-event builders; null where nothing is reported (a test's own context).
    PhotoUsageEvents *usageEvents() const { return m_usageEvents; }
    void setUsageEvents(PhotoUsageEvents *events) { m_usageEvents = events; }
    // The app list and plug-ins; null where there is none (a test's own context).
    PhotoPluginManager *pluginManager() const { return m_pluginManager; }
    void setPluginManager(PhotoPluginManager *plugins) { m_pluginManager = plugins; }
    // The AI categories and the upload records the browser filters by; null where there are
    // none (a test's own context), and then the browser has no recent page.
    PictureClassifier *classifier() const { return m_classifier; }
    UploadCheck *uploads() const { return m_uploads; }
    void setClassification(PictureClassifier *classifier, UploadCheck *uploads)
    {
        m_classifier = classifier;
        m_uploads = uploads;
    }
    // The program's account; null where there is none (a test's own context), and then the
    // title bar has no account button.
    PhotoAccount *account() const { return m_account; }
    void setAccount(PhotoAccount *account) { m_account = account; }
    // What the account panel is built with; null where no web views can be made, and then the
    // account button drops down no panel.
    const PvWebUserPanelServices *userPanel() const { return m_userPanel; }
    void setUserPanel(const PvWebUserPanelServices *panel) { m_userPanel = panel; }

    // What the account panel's page may reach; null where there is no panel (a test's own
    // context).
    const UserPanelServices *userPanelServices() const { return m_userPanelServices; }
    void setUserPanelServices(const UserPanelServices *services) { m_userPanelServices = services; }

private:
    PSettings &m_settings;
    platform::SettingsStore &m_store;
    PhotoSkinHost &m_skin;
    ImageFormats &m_formats;
    WebViewContainerFactory &m_webViews;
    std::unique_ptr<PhotoSystemSeams> m_systemSeams;
    PhotoSeams m_seams;
    PhotoUsageEvents *m_usageEvents = nullptr;
    PhotoPluginManager *m_pluginManager = nullptr;
    PictureClassifier *m_classifier = nullptr;
    UploadCheck *m_uploads = nullptr;
    PhotoAccount *m_account = nullptr;
    const PvWebUserPanelServices *m_userPanel = nullptr;
    const UserPanelServices *m_userPanelServices = nullptr;
};
