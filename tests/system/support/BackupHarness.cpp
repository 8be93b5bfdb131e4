// The automatic backup of one user's folders as the program runs it, for a test that kills it:
// the cloud manager over the staged IPC library, its backup manager with the real folder monitor
// and folder rules, the user logged in from the start. It runs until it is killed.
//
//   backupharness <corebin> <user id> <start delay ms> <settle ms>

#include "cloud/backup/KPhotoBackupMgr.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/PvCloudMgr.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/LoginState.h"
#include "foundation/services/ShellAccess.h"
#include "platform/storage/SystemStorageFacts.h"
#include "platform/suite/KCoreApplication.h"
#include "system/monitor/BackupFolderEligibility.h"
#include "system/monitor/KMonitorCenter.h"

#include <QTimer>

namespace {

class LoggedIn : public LoginState
{
public:
    explicit LoggedIn(const QString &userId)
        : m_userId(userId)
    {
    }
    bool isLogined() const override { return true; }
    QString userId() const override { return m_userId; }
    void login(int) override { }

private:
    const QString m_userId;
};

class PictureSuffixes : public ShellAccess
{
public:
    PSettings *settings() const override { return nullptr; }
    bool imageNameFilters(QStringList *filters) const override
    {
        *filters = QStringList { QStringLiteral("*.png"), QStringLiteral("*.jpg") };
        return true;
    }
    MultiWindowAccess *currentMultiWindow() const override { return nullptr; }
    QSize mainWindowSize() const override { return {}; }
    void loadAppListResources(const QString &) override { }
};

} // namespace

int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5)
        return 2;
    PictureSuffixes shell;
    HelperServices services;
    services.shell = &shell;
    HelperServices::install(services);
    LoggedIn login(arguments.at(2));
    PSorrelIpcClient ipc(platform::SorrelIpcFunctions::loadFrom(arguments.at(1)));
    if (!ipc.ensureInit())
        return 3;
    // The program's quit controller makes the one connection of the client's login event.
    ipc.connectEvents();
    platform::SystemStorageFacts storage;
    BackupFolderEligibility rules(storage);
    PvCloudMgr manager(login, ipc);
    KPhotoBackupMgr &backup = manager.backupManager();
    backup.setFolderServices(new KMonitorCenter(nullptr, arguments.at(4).toInt()), &rules,
                             arguments.at(3).toInt());
    QObject::connect(&ipc, &PSorrelIpcClient::sigSorrelLoginStatusChanged, &backup,
                     &KPhotoBackupMgr::onCloudClientReturned);
    QTimer::singleShot(0, &login, [&login] { emit login.logined(); });
    const int result = app.exec();
    ipc.freeIpc();
    return result;
}
