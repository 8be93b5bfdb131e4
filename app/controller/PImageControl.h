#pragma once

#include "app/controller/ControlServices.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "image/model/ImageChangeType.h"

#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class ImageWrapper;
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
    virtual void openAppEntry(PhotoAppInfo app, const QString &source, const QString &files);
    virtual void runTool(int tool);
    virtual void notifyImageChanged(QSharedPointer<ImageWrapper> image);
    // The entry behind an app-info button: a plug-in opens on the files, an internal entry
    // triggers the command its parameters name. kind is not used.
    virtual void runAppInfoEntry(const PhotoAppInfo &app, const QString &source, const int &kind,
                                 const QString &files);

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

protected:
    ControlServices m_services;
    QHash<int, PCommand *> m_commands;
    QSharedPointer<ImageWrapper> m_viewedImage;
    QSharedPointer<ImageWrapper> m_current;

private:
    // One controller per process, so the count of unanswered method checks is its own.
    int m_cloudCheckRetries = 0;
};
