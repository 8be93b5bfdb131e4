#pragma once

#include "cloud/http/HttpRespBaseInfo.h"

#include <QObject>
#include <QString>

// The cloud album service's consent calls, as the agreement dialog uses them.
class AgreementConsent : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Records the logged-in user's consent on the album service; the request's tag, empty when
    // nothing was sent. Answered by albumAgreeAdd with the tag as the info's reqId.
    virtual QString requestAlbumAgreeAdd() = 0;
    // Whether the stored consent of the logged-in user is valid now.
    virtual bool isAgreementValid() const = 0;

signals:
    void albumAgreeAdd(const HttpRespBaseInfo &info);
    // The stored consent may have changed: ask isAgreementValid again.
    void albumAgreeStateChange();
};
