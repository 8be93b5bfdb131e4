#pragma once

#include "peers/everythingsearch/KEverythingEngineHelper.h"
#include "platform/search/EverythingIniPath.h"
#include "platform/search/UserServiceState.h"
#include "system/search/PEverythingMgr.h"
#include "system/search/PEverythingSearchHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The search engine's settings of the test run: a database that does not exist, so that every
// search walks the home folder whatever index the machine has.
inline void writeWalkingSearchSettings()
{
    const QString ini = platform::everythingIniPath(PEverythingSearchHandler::kInstanceName);
    QDir().mkpath(QFileInfo(ini).path());
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    file.write("[Everything]\nshow_tray_icon=0\ndatabase=" + data.toUtf8() + "/no-index.db\n");
}

// A search manager whose engines are the add-on's engine, linked into the test (its .cmake links
// everythingsearch_engine), walking the home folder with the cloud-sync service off.
class WalkingSearch
{
public:
    WalkingSearch() { writeWalkingSearchSettings(); }

    PEverythingMgr *manager() { return &m_manager; }

private:
    class NoCloudSync : public platform::UserServiceState
    {
    public:
        bool isEnabled(const QString &) const override { return false; }
    };

    static QObject *createEngine() { return new KEverythingEngineHelper; }
    static void destroyEngine(QObject *engine) { delete engine; }

    NoCloudSync m_cloudSync;
    PEverythingMgr m_manager { createEngine, destroyEngine, m_cloudSync };
};
