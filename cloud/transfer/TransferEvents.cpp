/*
 * Pure helpers that turn the cloud client's text values into a task state, a list or a string.
 */
#include "cloud/transfer/TransferEvents.h"

namespace transferevents {

TaskState taskStateOf(const QString &status, const QString &errorCode)
{
    const bool noError = errorCode == QLatin1String("0");
    if (status == QLatin1String("7") && noError)
        return TaskSucceeded;
    // These two statuses fail even with error code "0". Success needs "7" and "0" together; an
    // empty error code counts as an error.
    if (status == QLatin1String("5") || status == QLatin1String("9"))
        return TaskFailed;
    return noError ? TaskOther : TaskFailed;
}

QStringList splitList(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString valueOf(const std::map<std::string, std::string> &values, const char *key)
{
    const auto found = values.find(key);
    return found == values.end() ? QString() : QString::fromStdString(found->second);
}

} // namespace transferevents
