#pragma once

#include "platform/suite/KAccountSdkProxy.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

// An account service the test scripts: it records login requests and confirmations, answers
// "switching" a given number of times, and its accounts are set by the test (each change
// notifies as the real service does).
class ScriptedAccountSdk : public Ledgergate::KAccountSdkProxy
{
public:
    QString generateConfirmId() override { return QStringLiteral("confirm-%1").arg(++m_ids); }
    bool login(const QVariantMap &request) override
    {
        requests.append(request);
        return true;
    }
    void confirmLoginSuccess(const QString &confirmId) override { confirmed.append(confirmId); }
    bool isSwitching() const override
    {
        ++switchingQuestions;
        return switchingAnswers < 0 || switchingQuestions <= switchingAnswers;
    }

    QList<QVariantMap> requests;
    QStringList confirmed;
    // How many questions are answered "still switching"; negative: every one.
    int switchingAnswers = 0;
    mutable int switchingQuestions = 0;

private:
    int m_ids = 0;
};
