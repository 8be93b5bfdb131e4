/*
 * Turns an event of the cloud client into a quit or restart of the program. connectHost subscribes
 * to the event, onActionsMapDefault chooses the case from two map entries, and quitOrRestart
 * carries it out through the host. The host can refuse before anything has changed.
 */
#include "cloud/ipc/PhotoSorrelIpcQuitController.h"

#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/sorrel/IPhotoSorrelIpcQuitHost.h"
#include "foundation/launch/SelfRestart.h"

#include <QWidget>

PhotoSorrelIpcQuitController::PhotoSorrelIpcQuitController(IPhotoSorrelIpcQuitHost *host,
                                                           QObject *parent)
    : QObject(parent)
    , restartSelf([] { return corvolite::restartSelf(QString()); })
    , m_host(host)
{
}

void PhotoSorrelIpcQuitController::connectHost()
{
    // The client is chosen at this moment, so setIpcClient has to come before connectHost to have
    // an effect.
    PSorrelIpcClient *client = m_client ? m_client : PSorrelIpcClient::instance();
    client->connectEvents();
    PSorrelIpcClient::connectEvent(client->eventObject(),
                                   "signal_notifyActionsMapDefault(QMap<QString,QString>)", this,
                                   "onActionsMapDefault(QMap<QString,QString>)");
}

void PhotoSorrelIpcQuitController::onActionsMapDefault(const QMap<QString, QString> &actions)
{
    const QString type = actions.value(QStringLiteral("type"));
    const QString from = actions.value(QStringLiteral("from"));
    // Both entries must match. A missing key reads as an empty text, and a mixed pair such as
    // "exitProcess" from "notifyLanguageSwitch" does nothing.
    if (type == QLatin1String("exitProcess") && from == QLatin1String("cleanSpace"))
        quitOrRestart(false);
    else if (type == QLatin1String("restartProcess")
             && (from == QLatin1String("notifyLanguageSwitch")
                 || from == QLatin1String("notifyFontSizeSwitch")))
        quitOrRestart(true);
}

void PhotoSorrelIpcQuitController::quitOrRestart(bool restart)
{
    if (m_host && m_host->isQuitBlocked())
        return;
    if (m_host) {
        // Comes before restartSelf, because the new process starts while this one is still running
        // and would otherwise meet the instance it still holds.
        m_host->releaseSingleInstance(restart);
        if (QWidget *window = m_mainWindow ? m_mainWindow() : nullptr)
            window->hide();
    }
    if (restart)
        restartSelf();
    if (m_host)
        m_host->quit();
}
