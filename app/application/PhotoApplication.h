#pragma once

#include "app/application/PhotoSkinHost.h"
#include "platform/suite/AugurStatus.h"
#include "skin/application/KSApplication.h"
#include "skin/options/SkinTileHost.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/ApplicationShell.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QString>
#include <atomic>
#include <mutex>

class ImageFormats;
class PCloudSvrProxyImpl;
class PhotoOptionRoot;
class PhotoSkinResourceLoader;
class PSettings;
class QTranslator;

// The picture browser's application object, the one Qt application of the process. It owns what
// every window needs: the program's resources and translations, the settings, the application
// style with the saved skin, the skin option table and the skin resource loader, the picture
// decoder runtime (started once), the picture-format registry and the program's desktop
// identity. It asks for the start-up remote configuration at most once a day per user, counts
// clean exits in "cstr_ExceptExit" and writes a short record of how the run ended.
//
// Everything runs on the GUI thread, except ensureGdiplus, which any decoder thread may call.
class PhotoApplication : public skin::KSApplication,
                         public PhotoStyleHost,
                         public SkinTileHost,
                         public PhotoSkinHost,
                         public ApplicationShell
{
    Q_OBJECT

public:
    PhotoApplication(int &argc, char **argv);
    ~PhotoApplication() override;

    virtual void initApplication();
    virtual void loadResources();
    // The browser's application returns its controller while it lives.
    virtual QObject *controller();
    virtual bool isInsideHost();
    virtual QString startSource();
    virtual QString productDisplayName();
    virtual QString appUserModelId();
    virtual int relaunchIconIndex();
    virtual void setupStyle();
    virtual void startIconPreload();

    bool changeSkin(const QString &skinName) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
    KCloudSvrProxy *cloudService() override;

    // The desktop identity of the main window, just before it is shown: the start routine sets
    // the application id and the relaunch name first.
    void setAppUserModel(QWidget *window);
    void setAppUserModelId(const QString &id) { m_appUserModelId = id; }
    void setRelaunchDisplayName(const QString &name) { m_relaunchDisplayName = name; }
    QString relaunchCommandPath() const { return m_relaunchCommandPath; }
    QString relaunchArguments() const { return m_relaunchArguments; }
    QString relaunchIconPath() const { return m_relaunchIconPath; }

    PSettings *settings() const override { return m_settings; }
    QWidget *mainWindow() const override { return m_mainWindow; }
    QString defaultEntryName() const override { return QStringLiteral("others"); }
    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    ImageFormats *imageFormats() const { return m_imageFormats; }

    // The skin the application style loaded; empty for the built-in look or without the style.
    QString loadedSkinName() const override;
    PhotoOptionRoot *skinTable() override;
    PhotoSkinResourceLoader *skinResourceLoader() override;
    // Kind 1: the per-user skins folder; any other kind: the "skins" folder beside the program.
    // Each is created on first use and then kept without looking at the disk again.
    QString skinsFolderPath(int kind) override;
    QPixmap skinPixmap(const QString &name) override;
    QStringList formatSuffixes(int formatCode) override;
    // The program does not register itself for picture types yet, so no extension opens with it.
    bool isExtensionAssociated(const QString &extension) override;
    QIcon skinIcon(const QString &name, const QSize &size, const int &mode,
                   const QString &colourKey);
    QIcon skinPrimaryIcon(const QString &name, const QSize &size, const int &mode);

    // Starts the picture decoder runtime unless it runs already; safe from any thread.
    void ensureGdiplus();
    void loadAppListResources(const QString &appListFolder);
    void restartCloseTimer();
    bool isLumigridApp() const { return m_isLumigridApp; }
    // Counts this run as ended cleanly: "cstr_ExceptExit" goes down by one, never below 0, at
    // most once per run.
    void recordCleanExit();

signals:
    void shelllessModeChange();

public slots:
    void onQuit();

protected:
    void setLumigridApp(bool value) { m_isLumigridApp = value; }
    void requestStartConfig();
    void onStartConfigReply(AugurStatus status, const QList<QJsonObject> &configs);

private:
    // The session ends (the session manager or SIGTERM): the run counts as ended cleanly and
    // the main window closes the normal way.
    void onSessionEnd();
    void onTerminationRequested();
    // The user id the throttle keys are kept under: empty without a logged-in account.
    QString startConfigUserId() const;
    void registerPluginIconData(const QString &pluginName, const QString &fileName,
                                bool doRegister);
    QString closeRecord() const;

    QWidget *m_mainWindow = nullptr;
    QTranslator *m_translator = nullptr;
    QTranslator *m_appListTranslator = nullptr;
    PhotoSkinResourceLoader *m_resourceLoader = nullptr;
    PhotoOptionRoot *m_optionRoot = nullptr;
    PSettings *m_settings = nullptr;
    QElapsedTimer m_runTimer;
    QString m_userPhotoFolder;
    QString m_userSkinsFolder;
    QString m_programSkinsFolder;
    quintptr m_gdiplusToken = 0;
    ImageFormats *m_imageFormats = nullptr;
    QString m_appUserModelId;
    QString m_relaunchDisplayName;
    QString m_relaunchCommandPath;
    QString m_relaunchArguments;
    QString m_relaunchIconPath;
    PCloudSvrProxyImpl *m_cloudProxy = nullptr;
    int m_closeCount = 0;
    QElapsedTimer m_closeTimer;
    bool m_isLumigridApp = false;
    std::atomic<bool> m_gdiplusStarted { false };
    std::once_flag m_gdiplusOnce;
    std::atomic<bool> m_cleanExitRecorded { false };
};
