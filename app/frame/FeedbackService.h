#pragma once

#include <QMap>
#include <QString>

// The suite's feedback service, told about every feedback page the program opens. On this
// desktop there is no such service: the record is only logged.
class FeedbackService
{
public:
    virtual ~FeedbackService() = default;
    virtual void announce(const QString &productKey, const QMap<QString, QString> &values);
};
