#pragma once

#include <QPair>
#include <QString>
#include <QStringList>

// The browser's scan filters, limits and the old backup records, each read from the store at
// every call except the values built or read once per process. Safe from any thread: every
// function opens its own settings object.
namespace MultiHelper {

// The most cloud thumbnail requests kept running at once: the stored value in 1..100, else 10.
int thumbRunningReqMaxCount();
// thumbRunningReqMaxCount() as read on the first call of the process.
int cachedThumbRunningReqMaxCount();
bool isBeginnerGuideTipShown();
bool isDebuggerEnabled();

QStringList excludedPicturePaths();
void setExcludedPicturePaths(const QStringList &patterns);
QStringList includedPictureExtensions();
void setIncludedPictureExtensions(const QStringList &extensions);
// The bounds after the filter's "less than" and "more than" labels; -1 is an unset bound.
QPair<qint64, qint64> includedPictureFileSize();
void setIncludedPictureFileSize(qint64 first, qint64 second);

// Wildcard patterns ("*" any text) of folders left out of scans: the user's cache, the system's
// program and data folders, and hidden folders.
QStringList defaultExcludePaths();
QStringList defaultPicExts();

bool hasOldBackupSettings(const QString &userId);
// The folders of the user's old backup records whose value is true, paths restored.
QStringList oldBackupFolders(const QString &userId);
void removeOldBackupSettings(const QString &userId);

} // namespace MultiHelper
