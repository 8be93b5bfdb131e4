#pragma once

#include "cloud/ipc/SorrelRecords.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class PSorrelIpcClient;

// Asks the cloud client whether it offers the cloud-drive functions (all seven methods, or a
// client version of at least 1.1.0) and asks it to open its cloud-space page. GUI thread.
class PCloudFileProxy : public QObject
{
    Q_OBJECT

public:
    struct PendingCall
    {
        QPointer<QObject> receiver;
        QString slotName;
    };

    // The process's proxy over the process's IPC client.
    static PCloudFileProxy *instance();
    explicit PCloudFileProxy(PSorrelIpcClient &client);

    bool isSupported() const { return m_supported; }
    void queryIpcMethodList();
    // The outcome reaches the receiver's method of that name as one bool; a null receiver is
    // told nothing.
    void openCloudSpacePage(QObject *receiver, const QString &slotName);

signals:
    void sigSupportFileToCloud(bool supported);

public slots:
    void onGetAllSupportSorrelIpcMethods(bool ok, QString callId, SorrelIpcResult result);
    void onGetSorrelVersion(bool ok, QString callId, SorrelIpcResult result);
    void onOpenCloudSpacePageResult(bool ok, QString callId, SorrelIpcResult result);

private:
    QString callClient(const char *method, const std::map<std::string, std::string> &argMap,
                       const char *answerSlot);

    PSorrelIpcClient &m_client;
    bool m_supported = false;
    QMap<QString, PendingCall> m_pendingCalls;
};
