#pragma once

#include "platform/suite/KAppContext.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

// One app the app manager can run.
struct KAppObj
{
    QString appId;
    // The program that runs it.
    QString programPath;
};

// Runs apps of the app manager; true when the run was accepted. The receiver may be told the
// outcome later; flags are reserved.
class KAppRunner
{
public:
    virtual ~KAppRunner() = default;
    virtual bool run(const QString &appId, QSharedPointer<KAppContext> context,
                     QPointer<QObject> receiver, int flags)
        = 0;
};

// The suite's app manager: which apps can be run and the runner that starts them.
class KAppMgr
{
public:
    virtual ~KAppMgr() = default;
    virtual bool isInited() const = 0;
    virtual bool isLoaded() const = 0;
    // Null when the manager knows no such app.
    virtual const KAppObj *getApp(const QString &appId) = 0;
    // Null when there is none.
    virtual KAppRunner *getAppRunner() = 0;
    // The reason of the last failure; 0 when none.
    virtual int getLastAppErrorCode() const = 0;
};
