/*
 * Finds plug-ins that carry a program and starts them through the start function given at
 * construction. run resolves the app with getApp, builds the arguments and records the outcome in
 * m_lastError. The store is held by reference and must outlive this object.
 */
#include "platform/suite/KPluginAppMgr.h"

#include "platform/suite/KPluginConfig.h"
#include "platform/suite/KPluginManager.h"
#include "platform/suite/KPluginManifest.h"

#include <QDir>

KPluginAppMgr::KPluginAppMgr(const KPluginManager &store, Start start)
    : m_store(store)
    , m_start(std::move(start))
{
}

const KAppObj *KPluginAppMgr::getApp(const QString &appId)
{
    KPluginManifest manifest;
    QString folder;
    const QStringList hosts { kpluginconfig::kPhotoHost, kpluginconfig::kSorrelHost,
                              kpluginconfig::kOvraHost, kpluginconfig::kPresentationHost,
                              kpluginconfig::kSpreadsheetHost };
    // hasPlugin accepts one host at a time, so the hosts are tried until one matches the manifest.
    for (const QString &host : hosts) {
        if (kpluginconfig::hasPlugin(m_store.addonsFolder(), appId, &folder, host))
            break;
        folder.clear();
    }
    if (folder.isEmpty() || !KPluginManifest::readFolder(folder, &manifest)
        || manifest.program.isEmpty()) {
        // This ends the life of the object that an earlier getApp returned for the same id.
        m_apps.remove(appId);
        m_lastError = UnknownApp;
        return nullptr;
    }
    KAppObj &app = m_apps[appId];
    app.appId = appId;
    app.programPath = QDir(folder).filePath(manifest.program);
    return &app;
}

bool KPluginAppMgr::run(const QString &appId, QSharedPointer<KAppContext> context,
                        QPointer<QObject>, int)
{
    const KAppObj *app = getApp(appId);
    if (!app)
        return false;
    QStringList arguments = argumentsOf(context ? context->params() : QVariantMap());
    // The source goes first: source menu with parameters b=2 and a=1 gives --src=menu --a=1 --b=2.
    if (context && !context->source().isEmpty())
        arguments.prepend(QStringLiteral("--src=") + context->source());
    int errorCode = 0;
    if (!m_start || !m_start(app->programPath, arguments, &errorCode)) {
        m_lastError = StartFailed;
        return false;
    }
    m_lastError = NoError;
    return true;
}

QStringList KPluginAppMgr::argumentsOf(const QVariantMap &params)
{
    QStringList arguments;
    // arg with two texts fills both places in one pass, so a %2 inside a key stays as it is.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        arguments << QStringLiteral("--%1=%2").arg(it.key(), it.value().toString());
    return arguments;
}
