#include "app/controller/PImageControl.h"

#include "app/controller/ControlPeers.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/core/PCommand.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "image/model/ImageWrapper.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// Checks the cloud client is asked again after a negative answer.
constexpr int kCloudCheckRetries = 5;
// The codes of the PSD and AI picture formats.
constexpr int kPsdFormat = 11;
constexpr int kAiFormat = 45;

} // namespace

const QString PImageControl::kPluginApp = QStringLiteral("pluginApp");
const QString PImageControl::kInternalApp = QStringLiteral("internalApp");

PImageControl::PImageControl(const ControlServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    connect(&m_services.plugins, &PhotoPluginManager::plgApplistUpdated, this,
            &PImageControl::onPlgApplistUpdated);
    connect(&m_services.peers, &ControlPeers::supportFileToCloud, this,
            &PImageControl::onCheckFileToCloudFinished);
}

PImageControl::~PImageControl() = default;

PCommand *PImageControl::commandByName(const QString &name) const
{
    // Commands without a name would all answer to an empty one, and an app entry without
    // parameters would then trigger whichever of them the hash yields first.
    if (name.isEmpty())
        return nullptr;
    for (PCommand *command : m_commands) {
        if (command->name() == name)
            return command;
    }
    return nullptr;
}

void PImageControl::connectActions()
{
}

void PImageControl::openAppEntry(PhotoAppInfo, const QString &, const QString &)
{
}

void PImageControl::runTool(int)
{
}

void PImageControl::notifyImageChanged(QSharedPointer<ImageWrapper>)
{
}

void PImageControl::runAppInfoEntry(const PhotoAppInfo &app, const QString &source, const int &,
                                    const QString &files)
{
    if (app.type == kPluginApp) {
        openAppEntry(app, source, files);
        return;
    }
    if (app.type != kInternalApp)
        return;
    if (PCommand *command = commandByName(app.params))
        command->onTriggered(true);
}

void PImageControl::onCheckFileToCloud()
{
    m_services.peers.queryIpcMethodList();
}

void PImageControl::onCheckFileToCloudFinished(bool supported)
{
    if (supported)
        return;
    if (m_cloudCheckRetries < kCloudCheckRetries) {
        ++m_cloudCheckRetries;
        QTimer::singleShot(m_services.timings.cloudCheckRetry, this,
                           &PImageControl::onCheckFileToCloud);
        return;
    }
    m_cloudCheckRetries = 0;
}

void PImageControl::onUpdateShellCxtPlugin()
{
    if (m_services.settings.userThumbnailProvider()
        || m_services.peers.isFormatAssociated(kPsdFormat))
        m_services.peers.updateShellContextMenu(QStringLiteral("update"), true);
}

void PImageControl::onPlgApplistUpdated()
{
    if (!m_viewedImage || !m_viewedImage->directory())
        return;
    const QStringList files = m_viewedImage->directory()->files();
    for (const QString &file : files) {
        if (QFileInfo(file).suffix().compare(QLatin1String("ai"), Qt::CaseInsensitive) == 0) {
            m_services.peers.requestCodecPluginUpdate(kAiFormat);
            return;
        }
    }
}
