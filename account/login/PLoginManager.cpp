/*
 * Turns the account service's notifications into the program's login state and signals.
 * connectAccountSdk() subscribes and takes over a session that already exists; from then on
 * onLoginStatusChanged() leads to doLogined() or doLogout(), and onUserInfoChanged() and
 * onUserInfoReady() fill in the text, company flag and picture. A login request carries a confirm
 * id, which is kept until the login it asked for is reported. Apart from that runs the clock
 * check, from an expired certificate to systemTimeAdjust.
 */
#include "account/login/PLoginManager.h"

#include "foundation/core/LogFacade.h"
#include "foundation/network/PGetNtpInfo.h"
#include "platform/files/PrivateFile.h"
#include "platform/suite/IAccount.h"
#include "platform/suite/KAccountSdkProxy.h"

#include <QDateTime>
#include <QDir>
#include <QThread>
#include <QVariantMap>

namespace {

const QString kAccountName = QStringLiteral("commonweb");
// Together with the sleep below this bounds the wait for a switching service: 10 sleeps of 100 ms,
// about one second.
constexpr int kSwitchingChecks = 10;
constexpr unsigned long kSwitchingSleepMs = 100;
constexpr qint64 kClockSkewDays = 30;

void logInfo(const char *function, const char *text)
{
    logWriteFmt(3, "", 0, function, "photo", text, kLogEnd);
}

} // namespace

PLoginManager::PLoginManager(Ledgergate::KAccountSdkProxy *sdk, const QString &dataFolder,
                             TimeFetcherFactory createTimeFetcher, QObject *parent)
    : QObject(parent)
    , m_sdk(sdk)
    , m_dataFolder(dataFolder)
    , m_createTimeFetcher(std::move(createTimeFetcher))
{
}

PLoginManager::~PLoginManager() = default;

bool PLoginManager::connectAccountSdk()
{
    // Set only when both subscriptions succeeded; after a failure the next call tries again.
    if (m_connected)
        return true;
    if (!m_sdk)
        return false;
    // SLOT() names the slot as text, so after a rename or a changed parameter list the connection
    // fails at run time, not when compiling.
    const bool status
        = m_sdk->connectToLoginInfoChanged(kAccountName, this, SLOT(onLoginStatusChanged()));
    const bool info
        = m_sdk->connectToUserInfoChanged(kAccountName, this, SLOT(onUserInfoChanged()));
    m_connected = status && info;
    // A user who signed in before the subscription causes no change notification, so the session
    // is taken over here; logined can therefore be emitted from within this call.
    const Ledgergate::IAccount *account = m_sdk->getAccount(kAccountName);
    if (account && account->isLogined())
        doLogined();
    return m_connected;
}

void PLoginManager::login(bool silent)
{
    const char *function = "PLoginManager::login";
    logWriteFmt(3, "", 0, function, "photo", "login silent: %s", silent ? "true" : "false",
                kLogEnd);
    // Subscribing comes before the request, so that its outcome reaches onLoginStatusChanged().
    // Without a service or a full subscription no request is sent.
    if (!connectAccountSdk())
        return;
    if (!m_sdk) {
        logWriteFmt(1, "", 0, function, "photo", "get AccountSDK fail", kLogEnd);
        return;
    }
    const Ledgergate::IAccount *account = m_sdk->getAccount(kAccountName);
    // With a session in place no dialog is needed: the user's data is read again and logined is
    // emitted, even if it was emitted before, so listeners must bear a repeated signal.
    if (account && account->isLogined()) {
        onUserInfoChanged();
        return;
    }
    // Kept until onLoginStatusChanged() returns it to the service; an empty id there means that no
    // request from here is waiting.
    m_confirmId = m_sdk->generateConfirmId();
    QVariantMap request;
    request.insert(QStringLiteral("src"), kAccountName);
    request.insert(QStringLiteral("bizSrc"), QStringLiteral("|||vip|dl_ovra_pic"));
    request.insert(QStringLiteral("confirmId"), m_confirmId);
    if (silent)
        request.insert(QStringLiteral("bSlient"), true);
    m_sdk->login(request);
}

void PLoginManager::retryLogin()
{
    login(false);
}

QIcon PLoginManager::getUserPic() const
{
    logWriteFmt(3, "", 0, "PLoginManager::getUserPic", "photo", "getUserPic Pic is null: %s",
                m_userPic.isNull() ? "true" : "false", kLogEnd);
    return m_userPic;
}

void PLoginManager::onLoginStatusChanged()
{
    logInfo("PLoginManager::onLoginStatusChanged", "listen to sdk login status changed singal");
    const Ledgergate::IAccount *account = m_sdk ? m_sdk->getAccount(kAccountName) : nullptr;
    if (!account)
        return;
    if (account->isLogined()) {
        doLogined();
        // Only a login asked for by login() is confirmed, and once: clearing the id keeps a later
        // notification from confirming it again.
        if (!m_confirmId.isEmpty()) {
            m_sdk->confirmLoginSuccess(m_confirmId);
            m_confirmId.clear();
        }
        return;
    }
    doLogout();
    // Runs after the listeners have heard of the logout, and blocks the calling thread while the
    // service is switching.
    waitAccountSdkSwitching();
}

void PLoginManager::doLogined()
{
    const Ledgergate::IAccount *account = m_sdk ? m_sdk->getAccount(kAccountName) : nullptr;
    if (!account) {
        logWriteFmt(1, "", 0, "PLoginManager::doLogined", "photo", "get account fail", kLogEnd);
        return;
    }
    // The id has to be set first, because onUserInfoReady() writes the cache file under it.
    m_userId = account->userId();
    // When the information is already there, userInfoReady goes out before logined. Otherwise the
    // login is reported at once and the name, flag and picture follow; the unique connection keeps
    // repeated logins from calling the slot several times.
    if (account->isUserInfoAvailable())
        onUserInfoReady();
    else
        connect(m_sdk, &Ledgergate::KAccountSdkProxy::accountInfoReady, this,
                &PLoginManager::onUserInfoReady, Qt::UniqueConnection);
    m_logined = true;
    emit logined();
    logInfo("PLoginManager::doLogined", "login");
}

void PLoginManager::doLogout()
{
    // Listeners of this signal can still read the old id, flag and picture; by the time of
    // logouted they are cleared.
    emit logoutBefore();
    logInfo("PLoginManager::doLogout", "user logouted");
    m_userId.clear();
    m_userText.clear();
    // Another user's company flag and picture must not outlive the session: the account
    // button shows "Login Now" only for a person's account.
    m_companyAccount = false;
    m_avatarPath.clear();
    m_logined = false;
    m_userPic = QIcon();
    emit logouted();
}

void PLoginManager::waitAccountSdkSwitching()
{
    const char *function = "PLoginManager::waitAccountSdkSwitching";
    for (int sleeps = 0; m_sdk && m_sdk->isSwitching(); ++sleeps) {
        // Reached after ten sleeps, with sleeps counted from 0 to 9 before it: the wait is given
        // up with a warning and the caller goes on.
        if (sleeps == kSwitchingChecks) {
            logWriteFmt(2, "", 0, function, "photo", "waitAccountSdkSwitching is not finish",
                        kLogEnd);
            return;
        }
        logInfo(function, "waitAccountSdkSwitching");
        QThread::msleep(kSwitchingSleepMs);
    }
}

void PLoginManager::onUserInfoChanged()
{
    const char *function = "PLoginManager::onUserInfoChanged";
    logInfo(function, "listen to sdk user info changed singal");
    const Ledgergate::IAccount *account = m_sdk ? m_sdk->getAccount(kAccountName) : nullptr;
    if (!account) {
        logWriteFmt(1, "", 0, function, "photo", "get account fail", kLogEnd);
        return;
    }
    // Logouts are left to onLoginStatusChanged(), so information without a login changes nothing
    // here.
    if (!account->isLogined())
        return;
    m_userId = account->userId();
    m_userText = account->userInfo().userText;
    m_companyAccount = account->userInfo().companyAccount;
    writeUserInfoCache();
    m_logined = true;
    // Sent for changed information as well as for a new login; this is how listeners such as
    // LoginStateAdapter come to read the id and flag again.
    emit logined();
    logInfo(function, "user info changed: login");
}

void PLoginManager::onUserInfoReady()
{
    const Ledgergate::IAccount *account = m_sdk ? m_sdk->getAccount(kAccountName) : nullptr;
    // The connection made in doLogined() stays in place, so the account's state is tested anew at
    // each call.
    if (!account || !account->isUserInfoAvailable())
        return;
    m_userText = account->userInfo().userText;
    m_companyAccount = account->userInfo().companyAccount;
    m_avatarPath = account->userInfo().avatarPath;
    m_userPic = QIcon(m_avatarPath);
    emit userInfoReady(m_userPic);
    writeUserInfoCache();
}

QString PLoginManager::userInfoFolder() const
{
    // For a usable id "u1" the folder ends in userInfo/u1 and the cache file in userInfo/u1/u1;
    // for an unusable one the folder stays userInfo.
    QString folder = m_dataFolder + QStringLiteral("/Talmere/zudidizor+/userInfo");
    if (Ledgergate::IAccount::isUsableUserId(m_userId))
        folder += QDir::separator() + m_userId;
    QDir().mkpath(folder);
    return folder;
}

void PLoginManager::writeUserInfoCache()
{
    // The id names a folder and a file: anything but a plain name could point elsewhere.
    if (!Ledgergate::IAccount::isUsableUserId(m_userId))
        return;
    // Two lines: the user text, then "company" or "person".
    const QString text = m_userText + QLatin1Char('\n')
        + (m_companyAccount ? QStringLiteral("company") : QStringLiteral("person"))
        + QLatin1Char('\n');
    platform::writePrivateFile(userInfoFolder() + QDir::separator() + m_userId, text.toUtf8());
}

void PLoginManager::onCertificateExpired()
{
    // The flag is not reset, so further expired certificates start no second check, even when the
    // first brought no time.
    if (m_certificateExpiryHandled)
        return;
    m_certificateExpiryHandled = true;
    startInternetTimeCheck();
}

void PLoginManager::startInternetTimeCheck()
{
    // A query still under way is left to finish; a finished one is released and replaced.
    if (m_timeFetcher && !m_timeFetcher->isFinished())
        return;
    m_timeFetcher.reset();
    if (!m_createTimeFetcher)
        return;
    m_timeFetcher = QSharedPointer<PGetNtpInfo>(m_createTimeFetcher());
    if (m_timeFetcher)
        connect(m_timeFetcher.data(), &PGetNtpInfo::finished, this,
                &PLoginManager::onInternetTimeGot);
}

void PLoginManager::onInternetTimeGot(bool ok)
{
    if (!m_timeFetcher || !ok)
        return;
    // Both dates are local, so the time zone makes no difference. The sign is dropped to catch a
    // clock that is slow or fast: network date 1 June against a local 2 May is 30 days and
    // signals, a local 3 May is 29 and does not.
    const QDate networkDate = m_timeFetcher->currentTime().toLocalTime().date();
    if (qAbs(networkDate.daysTo(QDate::currentDate())) >= kClockSkewDays)
        emit systemTimeAdjust();
}
