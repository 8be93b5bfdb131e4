#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

class IPhotoSorrelIpcQuitHost;
class PSorrelIpcClient;
class QWidget;

// Obeys the cloud client's requests to end the program (after the user cleaned the cloud space)
// or to restart it (after a language or font-size switch). GUI thread.
class PhotoSorrelIpcQuitController : public QObject
{
    Q_OBJECT

public:
    PhotoSorrelIpcQuitController(IPhotoSorrelIpcQuitHost *host, QObject *parent);

    // The window hidden before the program ends; the application hands in its main window.
    void setMainWindow(std::function<QWidget *()> mainWindow)
    {
        m_mainWindow = std::move(mainWindow);
    }
    // The client whose events are obeyed; the process's own unless a test hands in another.
    void setIpcClient(PSorrelIpcClient *client) { m_client = client; }
    void connectHost();
    void quitOrRestart(bool restart);
    IPhotoSorrelIpcQuitHost *host() const { return m_host; }

    // Starts the program again with its own command line; replaced by tests.
    std::function<bool()> restartSelf;

public slots:
    void onActionsMapDefault(const QMap<QString, QString> &actions);

private:
    IPhotoSorrelIpcQuitHost *m_host;
    PSorrelIpcClient *m_client = nullptr;
    std::function<QWidget *()> m_mainWindow;
};
