#pragma once

#include "actions/info/AppListAccess.h"
#include "actions/info/PicInfoControl.h"
#include "actions/info/PicInfoEvents.h"

class PhotoPluginManager;
class PhotoUsageEvents;
class PMultiControl;

// The application's side of the picture information window: the controller's commands and
// selected picture, the plug-in manager's app list and the usage events. GUI thread.
class PicInfoBridge : public PicInfoControl, public AppListAccess, public PicInfoEvents
{
public:
    PicInfoBridge(PMultiControl &control, const PhotoPluginManager &plugins,
                  PhotoUsageEvents &events);

    PCommand *command(int id) const override;
    QSharedPointer<ImageWrapper> selectedImage() override;
    QString compressToolName() const override;
    QObject *appEntryController() override;

    bool getAppInfo(const QString &name, PhotoAppInfo *out) const override;

    void reportPicInfoPanelEvent(const QString &scr, const QString &action, const QString &tab,
                                 const QString &button) override;

private:
    PMultiControl &m_control;
    const PhotoPluginManager &m_plugins;
    PhotoUsageEvents &m_events;
};
