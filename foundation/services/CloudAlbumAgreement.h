#pragma once

#include <QString>

// The current cloud album agreement and whether the logged-in user has accepted it.
struct UserAgreementState
{
    QString version;
    bool agreed = false;
};

// The cloud manager's agreement and old-backup services, as the foundation helpers see them.
class CloudAlbumAgreement
{
public:
    virtual ~CloudAlbumAgreement() = default;
    virtual UserAgreementState userAgreementState() const = 0;
    // The user's answer to the old-backup question: move the old backup pictures, or forget
    // the old backup records without moving anything.
    virtual void historyBackupMove(const QString &userId, bool move) = 0;
};
