#pragma once

#include <QObject>

namespace Ledgergate {

// The notifications of one account name, to which the account service connects the slots its
// callers name in text form.
class AccountNotifications : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void loginInfoChanged();
    void userInfoChanged();
};

} // namespace Ledgergate
