#pragma once

#include "app/controller/PImageControl.h"
#include "app/handover/PvIpcSExchange.h"
#include "browser/recent/SystemDayClock.h"
#include "skin/widgets/ActionController.h"

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class PvRecentlyFilesList;

// The controller behind the browser window, shared by the window, its title bar and its views.
// It runs the delayed part of start-up once the browsing view is built, polls the setting
// "token" for picture lists other programs hand over, knows the current picture and the
// details dialog, and decides whether the window may close. GUI thread.
class PMultiControl : public PImageControl, public ActionController
{
    Q_OBJECT
    Q_INTERFACES(ActionController)

public:
    explicit PMultiControl(const ControlServices &services, QObject *parent = nullptr);
    ~PMultiControl() override;

    void createShortcuts(QWidget *view) override;
    bool closeWindow() override;
    bool clearCommandCheck() override;
    const QSharedPointer<ImageWrapper> &refreshCurrentImage() override;
    QSharedPointer<ImageWrapper> currentImage() override { return m_current; }
    void connectActions() override;
    void notifyImageChanged(QSharedPointer<ImageWrapper> image) override;

    // ActionController
    int pictureState() const override;
    QString fileListText() const override;
    QString selectedImagePath() const override;
    void launchAppEntry(const PhotoAppInfo &entry, const QString &tag,
                        const QString &files) override;
    void runTool(int tool) override;
    PCommand *commandByName(const QString &name) const override
    {
        return PImageControl::commandByName(name);
    }
    void runAppInfoEntry(const PhotoAppInfo &app, const QString &source, const int &kind,
                         const QString &files) override
    {
        PImageControl::runAppInfoEntry(app, source, kind, files);
    }

    // Created on first call.
    PvRecentlyFilesList *recentFilesList();
    QWidget *detailsDialog() const { return m_detailsDialog; }
    // The sender of this controller's hand-overs.
    PvIpcSExchange &handOver() { return m_handOver; }

    // While the details dialog shows: a picked picture refills it, a picked cloud file (an id)
    // hides it.
    void refreshPicInfo(const QString &pathOrId);

    void openPicture(const QString &path);
    void launchPhotoTool(const QString &module, const QString &files, const QString &entrance);

signals:
    void viewDelayInit();
    void updatePhotoByToken(const QString &paths);

public slots:
    // Runs once; later calls do nothing.
    void onDelayInit();
    void triggerDetails(bool);
    void triggerCloseDetails(bool);

protected slots:
    void addTokenQuareyEvent();

private:
    void addCommand(int id, const char *slot, bool enabled);
    // Only absolute paths of existing regular picture files pass on: the list comes from
    // another program.
    QStringList pictureFilesOf(const QString &pathList) const;

    SystemDayClock m_dayClock;
    PvRecentlyFilesList *m_recentFiles = nullptr;
    QPointer<QWidget> m_detailsDialog;
    QString m_lastToken;
    QTimer m_tokenPoll;
    PvIpcSExchange m_handOver;
    bool m_delayInitDone = false;
};
