#pragma once

#include "platform/suite/KAppMgr.h"

#include <QMap>
#include <QStringList>
#include <functional>

class KPluginManager;

// The app manager over the plug-in store: an app is an installed plug-in whose manifest names a
// program among its files. Running it starts that program, through the start function the
// creator hands in (the program's verified start), with each parameter as one "--key=value"
// argument, so no value becomes a switch of its own.
class KPluginAppMgr : public KAppMgr, public KAppRunner
{
public:
    // Starts program with the arguments; false and errno-style code when it did not start.
    using Start
        = std::function<bool(const QString &program, const QStringList &arguments, int *errorCode)>;

    // Error codes of getLastAppErrorCode.
    enum Error { NoError = 0, UnknownApp = 1, StartFailed = 2 };

    KPluginAppMgr(const KPluginManager &store, Start start);

    bool isInited() const override { return true; }
    bool isLoaded() const override { return true; }
    const KAppObj *getApp(const QString &appId) override;
    KAppRunner *getAppRunner() override { return this; }
    int getLastAppErrorCode() const override { return m_lastError; }

    bool run(const QString &appId, QSharedPointer<KAppContext> context, QPointer<QObject> receiver,
             int flags) override;

    // "--key=value" for each parameter, in key order.
    static QStringList argumentsOf(const QVariantMap &params);

private:
    const KPluginManager &m_store;
    Start m_start;
    QMap<QString, KAppObj> m_apps;
    int m_lastError = NoError;
};
