#pragma once

#include <QObject>
#include <QString>

// Placeholder for the cloud manager: no thread and no transfers yet, so dcTransCollect is
// never emitted.
class PvCloudMgr : public QObject
{
    Q_OBJECT

public:
    static PvCloudMgr *instance();

signals:
    void dcTransCollect(const QString &action, const QString &type, int amount);

private:
    PvCloudMgr() = default;
};
