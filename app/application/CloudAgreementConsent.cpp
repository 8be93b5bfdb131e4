/*
 * Forwards the dialog's consent calls to the cloud manager and passes the manager's two answer
 * signals on as its own.
 */
#include "app/application/CloudAgreementConsent.h"

#include "cloud/manager/PvCloudMgr.h"

CloudAgreementConsent::CloudAgreementConsent(PvCloudMgr &cloud, QObject *parent)
    : AgreementConsent(parent)
    , m_cloud(cloud)
{
    // The lambda drops the last two arguments, as albumAgreeAdd carries only the response info.
    connect(&m_cloud, &PvCloudMgr::albumAgreeAdd, this,
            [this](const HttpRespBaseInfo &info, const QString &,
                   const Album_Agree_Add_ResultPtr &) { emit albumAgreeAdd(info); });
    connect(&m_cloud, &PvCloudMgr::albumAgreeStateChange, this,
            &AgreementConsent::albumAgreeStateChange);
}

QString CloudAgreementConsent::requestAlbumAgreeAdd()
{
    return m_cloud.requestAlbumAgreeAdd();
}

bool CloudAgreementConsent::isAgreementValid() const
{
    return m_cloud.userAgreementState().agreed;
}
