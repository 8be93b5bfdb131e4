#pragma once

#include "app/controller/ControlServices.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "image/model/ImageChangeType.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class ImageWrapper;
class KAppContext;
class PCommand;
class QWidget;

// The controller behind a picture window: its command objects, the picture being worked on and
// the operations that start tools and plug-ins on pictures, which the window's controller fills
// in. The base itself asks the cloud client whether it takes files (with up to five retries a
// second apart), keeps the file-manager extension in step with the settings and runs app-list
// entries by kind. GUI thread.
class PImageControl : public QObject
{
    Q_OBJECT

public:
    static const QString kPluginApp;
    static const QString kInternalApp;
    // App ids of the app list with a launch of their own: the CAD editor takes only its drawing
    // files, the mini-program its documents under another key, the picture-only tool PNG and
    // JPEG files; the outside design services always go through the photo-tools launcher.
    static const QString kCadEditAppId;
    static const QString kMiniProgramAppId;
    static const QString kPictureOnlyAppId;
    static const QStringList kDesignServiceAppIds;
    // Lists handed to a plug-in keep this many pictures.
    static constexpr int kPluginFileLimit = 21;

    PImageControl(const ControlServices &services, QObject *parent = nullptr);
    ~PImageControl() override;

    // The first command of the table with that name (exact), null when none or empty.
    PCommand *commandByName(const QString &name) const;
    PCommand *commandById(int id) const { return m_commands.value(id); }

    virtual void createShortcuts(QWidget *view) = 0;
    virtual bool closeWindow() = 0;
    virtual bool clearCommandCheck() = 0;
    virtual const QSharedPointer<ImageWrapper> &refreshCurrentImage() = 0;
    virtual QSharedPointer<ImageWrapper> currentImage() = 0;
    virtual void connectActions();
    virtual bool launchWithFileLimit(const PhotoAppInfo &app, const QString &source,
                                     const QString &files);
    virtual bool launchPluginApp(const PhotoAppInfo &app, const QString &source,
                                 const QString &files);
    virtual bool openCommonPlugin(const PhotoAppInfo &app, const QString &source,
                                  const QString &files);
    virtual void openAppEntry(PhotoAppInfo app, const QString &source, const QString &files);
    virtual void openAppFunction(PhotoAppInfo app, const QString &source, const QString &files);
    virtual void runTool(int tool);
    virtual void notifyImageChanged(QSharedPointer<ImageWrapper> image);
    // The entry behind an app-info button: a plug-in opens on the files, an internal entry
    // triggers the command its parameters name. kind is not used.
    virtual void runAppInfoEntry(const PhotoAppInfo &app, const QString &source, const int &kind,
                                 const QString &files);

    // Batch tool kinds 1 rename, 2 convert, 3 rotate, 4 compress, 5 resize, 6 watermark.
    bool openBatchTool(int kind);
    bool openPluginFunc(const PhotoAppInfo &app, const QString &source, const QString &files);
    QString compressToolName() const;
    static QStringList firstItems(const QStringList &list, int n);
    bool startOvraPluginByAppMgr(const QVariantMap &launch);
    QVariantMap appMgrParams(const QVariantMap &launch) const;
    bool startOvraPluginByLauncher(const QVariantMap &launch);

signals:
    void imageinfoChanged(QSharedPointer<ImageWrapper> image, ImageChangeType change);
    void signalStartAnimation();
    void signalFMPCompleted();
    void sigAppStartFailed(bool initialised, bool loaded, int errorCode);

public slots:
    void onCheckFileToCloud();
    void onCheckFileToCloudFinished(bool supported);
    void onUpdateShellCxtPlugin();
    void onPlgApplistUpdated();
    virtual void onLaunchResult(QString appId, int result, QSharedPointer<KAppContext> context);

protected:
    QDateTime now() const;
    // "photo_" and the source, "D_photo_" inside the suite's own photo program.
    static QString launchTag(const QString &source);
    // The paths of the "|"-joined list whose suffix (any case) is one of suffixes; empty parts
    // are kept while filtering, as the list came.
    static QString keepSuffixes(const QString &files, const QStringList &suffixes);

    ControlServices m_services;
    QHash<int, PCommand *> m_commands;
    QSharedPointer<ImageWrapper> m_viewedImage;
    QSharedPointer<ImageWrapper> m_current;

private:
    // One controller per process, so the count of unanswered method checks is its own.
    int m_cloudCheckRetries = 0;
};
