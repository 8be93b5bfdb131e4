#include "app/window/BrowserWorld.h"

#include "app/application/PhotoContext.h"
#include "app/controller/PMultiControl.h"
#include "cloud/placeholders/PvCloudMgr.h"

#include <QWidget>

BrowserWorld::BrowserWorld(PhotoContext &context, PMultiControl *controller,
                           const LoginState *login)
    : m_controller(controller)
    , m_services { context.formats(), *PvCloudMgr::instance(), login ? *login : m_nobody,
                   m_thumbnails, *this }
{
    m_services.localFiles = &m_localFiles;
    m_services.settings = &context.settings();
}

void BrowserWorld::onDelayInit()
{
    if (m_controller)
        m_controller->onDelayInit();
}

void BrowserWorld::openPicture(const QString &path)
{
    if (m_controller)
        m_controller->openPicture(path);
}

QString BrowserWorld::compressToolName() const
{
    return m_controller ? m_controller->compressToolName() : QStringLiteral("Pic Compress");
}

// The controller keeps no picture information of its own yet.
void BrowserWorld::refreshPicInfo(const QString &)
{
}
