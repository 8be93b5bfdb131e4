#pragma once

#include <QObject>

namespace Ledgergate {

// The account service's inner object: tells when the service has finished starting (a stored
// session was tried, whatever came of it).
class AccountSdkCore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void initFinished();
};

} // namespace Ledgergate
