#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <string>

// How the cloud client's answers and package events read: lists are texts joined with ";",
// values are UTF-8, and a finished sub-task's status and error code give one task state.
namespace transferevents {

enum TaskState { TaskOther = 0, TaskSucceeded = 1, TaskFailed = 2 };

TaskState taskStateOf(const QString &status, const QString &errorCode);
// The parts of a ";" list, empty parts dropped.
QStringList splitList(const QString &text);
// The value under key as text; a missing key reads as empty.
QString valueOf(const std::map<std::string, std::string> &values, const char *key);

} // namespace transferevents
