#pragma once

#include <QString>

// The texts a cloud-client transfer carries: its flag comes back in every package event of the
// transfer and its prefix tells the kind ("download", "upload", and the two kinds of upload
// below). Each is built once per process on first use.
const QString &plainUploadFlag();
const QString &downloadFlag();
const QString &backupFolderFlagPrefix();
const QString &albumUploadFlagPrefix();
// The cloud folder below the user's cloud root that receives every upload.
const QString &cloudBackupPicturesPath();
// The package name sent with uploads and downloads.
const QString &backupPicturesName();

// The flag of one backup folder's uploads, also the key that cancels them: the prefix and the
// cleaned folder, so one folder written two ways is one flag.
QString backupFolderUploadFlag(const QString &folder);
// The key of the waits for one cloud file brought on land.
QString cloudFileCacheKey(const QString &fileId);
