#include "platform/suite/KCoreApplication.h"

#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/KFontHelper.h"
#include "platform/suite/TerminationNotifier.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

KCoreApplication::KCoreApplication(int &argc, char **argv, const QString &appName,
                                   const QString &orgName, const QString &, bool)
    : QApplication(argc, argv)
{
    setApplicationName(appName);
    setOrganizationName(orgName);
    KFontHelper::installSubstitution();
    m_accountSdk = new Ledgergate::KAccountSdkProxy(this);
    m_termination = new TerminationNotifier(this);
    connect(m_termination, &TerminationNotifier::terminationRequested, this,
            &KCoreApplication::terminationRequested);
}

KCoreApplication::~KCoreApplication()
{
    for (QTranslator *translator : qAsConst(m_translators)) {
        removeTranslator(translator);
        delete translator;
    }
}

bool KCoreApplication::setupTranslators(const QStringList &modules)
{
    QStringList folders;
    if (!m_translationsFolder.isEmpty())
        folders << m_translationsFolder;
    folders << QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    bool allFound = true;
    for (const QString &module : modules) {
        auto *translator = new QTranslator;
        bool found = false;
        for (const QString &folder : qAsConst(folders)) {
            found = translator->load(QLocale(), module, QStringLiteral("_"), folder);
            if (found)
                break;
        }
        if (found) {
            installTranslator(translator);
            m_translators.append(translator);
        } else {
            delete translator;
            allFound = false;
        }
    }
    return allFound;
}

void KCoreApplication::setTranslationsFolder(const QString &folder)
{
    m_translationsFolder = folder;
}

Ledgergate::KAccountSdkProxy *KCoreApplication::getAccountSDK() const
{
    return m_accountSdk;
}

KPluginManager *KCoreApplication::getPluginMgr() const
{
    return m_pluginManager;
}

void KCoreApplication::setPluginMgr(KPluginManager *manager)
{
    m_pluginManager = manager;
}

KCloudSvrProxy *KCoreApplication::cloudService()
{
    return nullptr;
}
