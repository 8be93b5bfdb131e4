#pragma once

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

class KCloudSvrProxy;
class KDomainMgr;
class KPluginManager;
class QTranslator;
class TerminationNotifier;

namespace Ledgergate {
class KAccountSdkProxy;
}

// The suite's application frame: the process's only QApplication, with the services the suite
// hands to its applications (translations, the account, the plug-in manager, the cloud-service
// proxy) and the application font mapped to an installed face.
//
// The session's end reaches the frame as SIGTERM; it is re-emitted as terminationRequested on
// the GUI thread, so the application can close its window the normal way.
class KCoreApplication : public QApplication
{
    Q_OBJECT

public:
    // appName and orgName name the application and its maker; the third text and the flag are
    // the suite's start options, which have no meaning on this system.
    KCoreApplication(int &argc, char **argv, const QString &appName, const QString &orgName,
                     const QString &options, bool flag);
    ~KCoreApplication() override;

    // Installs the translation of each named module for the user's languages, looked up in the
    // language folders of the translations folder, then among Qt's own; true when every module
    // was found.
    virtual bool setupTranslators(const QStringList &modules);
    // The folder setupTranslators looks in first; empty until set.
    void setTranslationsFolder(const QString &folder);

    // Null when the service is absent; callers skip what needs it. Until the application
    // installs its account service this is the frame's own, which has no service behind it.
    Ledgergate::KAccountSdkProxy *getAccountSDK() const;
    // The frame does not own the service; null restores the frame's own.
    void setAccountSDK(Ledgergate::KAccountSdkProxy *sdk);
    KPluginManager *getPluginMgr() const;
    // The plug-in store registers its manager here; the frame does not own it.
    void setPluginMgr(KPluginManager *manager);
    virtual KCloudSvrProxy *cloudService();
    // Null until the application installs one; any thread may ask.
    KDomainMgr *getDomainMgr() const;
    // The frame does not own the manager; install it before other threads ask.
    void setDomainMgr(KDomainMgr *manager);

signals:
    void terminationRequested();

private:
    Ledgergate::KAccountSdkProxy *m_ownAccountSdk = nullptr;
    Ledgergate::KAccountSdkProxy *m_accountSdk = nullptr;
    KPluginManager *m_pluginManager = nullptr;
    std::atomic<KDomainMgr *> m_domainMgr { nullptr };
    TerminationNotifier *m_termination = nullptr;
    QString m_translationsFolder;
    QList<QTranslator *> m_translators;
};
