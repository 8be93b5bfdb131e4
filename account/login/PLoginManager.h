#pragma once

#include <QIcon>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <functional>

class PGetNtpInfo;

namespace Ledgergate {
class KAccountSdkProxy;
}

// The program's one view of the suite account: whether a user is logged in, who, the user's
// picture and the company flag. It follows the account service's notifications of the account
// "commonweb", asks the service to log in (with its dialog or silently), keeps a small cache file
// per user, and, when told that a certificate has expired, compares the local date with network
// time once per process.
//
// GUI thread only.
class PLoginManager : public QObject
{
    Q_OBJECT

public:
    using TimeFetcherFactory = std::function<PGetNtpInfo *()>;

    // sdk may be null (no account service); dataFolder is the user's roaming data folder, below
    // which the cache files lie; the factory makes the network-time query.
    PLoginManager(Ledgergate::KAccountSdkProxy *sdk, const QString &dataFolder,
                  TimeFetcherFactory createTimeFetcher, QObject *parent = nullptr);
    ~PLoginManager() override;

    bool connectAccountSdk();
    // With silent the service signs in with its stored session instead of its dialog.
    void login(bool silent);

    bool isLogined() const { return m_logined; }
    bool isCompanyAccount() const { return m_companyAccount; }
    QString userId() const { return m_userId; }
    QIcon getUserPic() const;

    // The cache folder of the current user (made when missing); the user id names the last
    // folder only when it is a plain name, else the folder stays the common one.
    QString userInfoFolder() const;

signals:
    void logined();
    void logoutBefore();
    void logouted();
    // The argument is the manager's own picture.
    void userInfoReady(QIcon &picture);
    void systemTimeAdjust();

public slots:
    void onCertificateExpired();
    void onInternetTimeGot(bool ok = true);
    void onLoginStatusChanged();
    void onUserInfoChanged();
    void retryLogin();
    void onUserInfoReady();

private:
    void doLogined();
    void doLogout();
    void waitAccountSdkSwitching();
    void writeUserInfoCache();
    void startInternetTimeCheck();

    Ledgergate::KAccountSdkProxy *m_sdk;
    QString m_dataFolder;
    TimeFetcherFactory m_createTimeFetcher;
    bool m_connected = false;
    QString m_userText;
    QString m_userId;
    QString m_avatarPath;
    bool m_companyAccount = false;
    QIcon m_userPic;
    bool m_logined = false;
    QString m_confirmId;
    bool m_certificateExpiryHandled = false;
    QSharedPointer<PGetNtpInfo> m_timeFetcher;
};
