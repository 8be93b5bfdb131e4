/*
 * Forwards the information window's calls to three collaborators: commands and pictures go to the
 * controller, app lookups to the plug-in manager and usage reports to the event builders. It holds
 * only references, so those three must outlive it.
 */
#include "app/application/PicInfoBridge.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/controller/PMultiControl.h"
#include "app/plugins/PhotoPluginManager.h"
#include "image/model/ImageWrapper.h"

#include <QWidget>

PicInfoBridge::PicInfoBridge(PMultiControl &control, const PhotoPluginManager &plugins,
                             PhotoUsageEvents &events)
    : m_control(control)
    , m_plugins(plugins)
    , m_events(events)
{
}

PCommand *PicInfoBridge::command(int id) const
{
    return m_control.commandById(id);
}

QSharedPointer<ImageWrapper> PicInfoBridge::selectedImage()
{
    return m_control.refreshCurrentImage();
}

QString PicInfoBridge::compressToolName() const
{
    return m_control.compressToolName();
}

QObject *PicInfoBridge::appEntryController()
{
    // The controller is handed out as a plain QObject, so the caller needs no knowledge of its
    // class; ownership does not pass.
    return &m_control;
}

bool PicInfoBridge::getAppInfo(const QString &name, PhotoAppInfo *out) const
{
    // The plug-in manager gets out directly, and its result is returned unchanged.
    return m_plugins.getAppInfo(name, out);
}

void PicInfoBridge::reportPicInfoPanelEvent(const QString &scr, const QString &action,
                                            const QString &tab, const QString &button)
{
    m_events.reportPicInfoPanelEvent(scr, action, tab, button);
}
