/*
 * Sets up the process's QApplication and holds the service pointers the program asks it for.
 * Construction names the application, maps the font and creates two children: the fallback account
 * service and the termination notifier. The translations folder is read while setupTranslators
 * runs, so it has to be set before that call.
 */
#include "platform/suite/KCoreApplication.h"

#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/KFontHelper.h"
#include "platform/suite/TerminationNotifier.h"
#include "platform/suite/UiLanguages.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

KCoreApplication::KCoreApplication(int &argc, char **argv, const QString &appName,
                                   const QString &orgName, const QString &, bool)
    : QApplication(argc, argv)
{
    setApplicationName(appName);
    setOrganizationName(orgName);
    // QFontDatabase needs a living GUI application, so this waits until the QApplication base is
    // built.
    KFontHelper::installSubstitution();
    m_ownAccountSdk = new Ledgergate::KAccountSdkProxy(this);
    m_accountSdk = m_ownAccountSdk;
    m_termination = new TerminationNotifier(this);
    connect(m_termination, &TerminationNotifier::terminationRequested, this,
            &KCoreApplication::terminationRequested);
}

KCoreApplication::~KCoreApplication()
{
    // The translators have no parent, so they are deleted here, each removed first so that Qt
    // keeps no pointer to a deleted one.
    for (QTranslator *translator : qAsConst(m_translators)) {
        removeTranslator(translator);
        delete translator;
    }
}

namespace {

// The module's translation for the first UI language that has one: "<folder>/<language>/
// <module>.qm" in the translations folder, else Qt's own "<module>_<language>.qm".
bool loadTranslation(QTranslator *translator, const QString &folder, const QString &module)
{
    if (!folder.isEmpty()) {
        for (const QString &language : uiLanguages()) {
            const QString path = QDir(folder).filePath(language + QLatin1Char('/') + module
                                                       + QStringLiteral(".qm"));
            // A file that exists but does not load is passed over, and the next language gets its
            // turn.
            if (QFile::exists(path) && translator->load(path))
                return true;
        }
    }
    // Qt also tries shorter names: for qtbase and de_DE, qtbase_de_DE.qm comes before
    // qtbase_de.qm.
    return translator->load(QLocale::system(), module, QStringLiteral("_"),
                            QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}

} // namespace

bool KCoreApplication::setupTranslators(const QStringList &modules)
{
    // One missing module does not stop the others. Qt asks the translator installed last first, so
    // a later module wins where two translate the same text.
    bool allFound = true;
    for (const QString &module : modules) {
        auto *translator = new QTranslator;
        if (loadTranslation(translator, m_translationsFolder, module)) {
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

void KCoreApplication::setAccountSDK(Ledgergate::KAccountSdkProxy *sdk)
{
    m_accountSdk = sdk ? sdk : m_ownAccountSdk;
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

KDomainMgr *KCoreApplication::getDomainMgr() const
{
    return m_domainMgr.load(std::memory_order_acquire);
}

void KCoreApplication::setDomainMgr(KDomainMgr *manager)
{
    // Pairs with the acquire load in getDomainMgr: a thread that sees the pointer also sees the
    // manager fully built.
    m_domainMgr.store(manager, std::memory_order_release);
}
