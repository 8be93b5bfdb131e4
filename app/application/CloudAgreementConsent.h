#pragma once

#include "actions/dialogs/AgreementConsent.h"

class PvCloudMgr;

// The agreement dialog's consent calls answered by the program's cloud manager. The manager
// lives on a thread of its own: its answers reach this object's thread queued.
class CloudAgreementConsent : public AgreementConsent
{
    Q_OBJECT

public:
    explicit CloudAgreementConsent(PvCloudMgr &cloud, QObject *parent = nullptr);

    QString requestAlbumAgreeAdd() override;
    bool isAgreementValid() const override;

private:
    PvCloudMgr &m_cloud;
};
