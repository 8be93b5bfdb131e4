#pragma once

#include <QObject>
#include <QString>

class PCloudFileProxy;

// The cloud manager's way to the cloud-space page: it hands the request to the proxy.
class PvUploadCloud : public QObject
{
    Q_OBJECT

public:
    explicit PvUploadCloud(PCloudFileProxy &proxy);

    void openCloudSpacePage(QObject *receiver, const QString &slotName);

private:
    PCloudFileProxy &m_proxy;
};
