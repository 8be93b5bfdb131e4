/*
 * Supplies the fixed texts and composed keys that label cloud transfers. Each constant is a
 * function-local static handed out by reference, so its first use may come from any thread and the
 * reference stays good until the process ends. The composed keys are built anew by value on each
 * call.
 */
#include "cloud/http/TransferFlags.h"

#include <QDir>

const QString &plainUploadFlag()
{
    static const QString flag = QStringLiteral("upload");
    return flag;
}

const QString &downloadFlag()
{
    static const QString flag = QStringLiteral("download");
    return flag;
}

const QString &backupFolderFlagPrefix()
{
    static const QString prefix = QStringLiteral("upload_backupFolder");
    return prefix;
}

const QString &albumUploadFlagPrefix()
{
    static const QString prefix = QStringLiteral("upload_cache_");
    return prefix;
}

const QString &cloudBackupPicturesPath()
{
    // The cloud client's own separator: one backslash.
    static const QString path = QString::fromUtf16(u"我的云图片\\备份图片");
    return path;
}

const QString &backupPicturesName()
{
    static const QString name = QString::fromUtf16(u"备份图片");
    return name;
}

QString backupFolderUploadFlag(const QString &folder)
{
    // On Windows, "C:\Pics\2024\" and "C:/Pics/2024" both give "upload_backupFolderC:/Pics/2024".
    // Letter case is kept, so a folder spelled in another case gives another flag.
    return backupFolderFlagPrefix() + QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

QString cloudFileCacheKey(const QString &fileId)
{
    return QStringLiteral("cloudfilecache_") + fileId;
}
