#pragma once

#include <QObject>
#include <QString>

// The process's login manager, as the foundation helpers see it. Its signals follow the account
// service: whoever shows something per user refreshes on them.
class LoginState : public QObject
{
    Q_OBJECT

public:
    ~LoginState() override = default;
    virtual bool isLogined() const = 0;
    // Empty while nobody is logged in.
    virtual QString userId() const = 0;
    // Whether the logged-in account is a company's: it decides where uploads go in the cloud.
    // False for a personal account and while nobody is logged in.
    virtual bool isCompanyAccount() const { return false; }
    // Asks the account service to log the user in; returns at once, the outcome arrives later.
    virtual void login(int reason) = 0;
    // Records where the next login was started from, read back when its result is reported;
    // a login state without such a record ignores it.
    virtual void setLoginSource(int source) { Q_UNUSED(source) }

signals:
    void logined();
    void logouted();
};
