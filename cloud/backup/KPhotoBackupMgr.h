#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class LoginState;

// Placeholder for the automatic backup manager until automatic backup is built: it keeps no
// backup folders and refuses to switch one, so no folder is ever watched or uploaded.
class KPhotoBackupMgr : public QObject
{
    Q_OBJECT

public:
    KPhotoBackupMgr(const LoginState &login, QObject *parent = nullptr);

    void init();
    // The logged-in user's backup folders, path to enabled: none here.
    QMap<QString, bool> backupFolders() const;
    // 0 when done, else a refusal code: always -1 here.
    int setFolderBackup(const QString &folder, bool enable);

public slots:
    void onCheckStartAutoBackup(const QString &userId);

signals:
    void uploadTask(const QString &userId, const QString &folder, const QStringList &files);
};
