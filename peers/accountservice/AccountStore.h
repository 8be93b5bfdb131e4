#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>
#include <sqlite3.h>

// The accounts and sessions of the stand-in account service, in one SQLite file. Passwords are
// kept as salted PBKDF2-SHA256 digests and tokens only as SHA-256 digests, so the file gives
// neither away. Every statement binds its values. Safe from the server's worker threads: one
// connection behind one mutex. The album service reads the sessions from the same file, so each
// side waits a while for the other's lock instead of failing.
class AccountStore
{
public:
    struct Tokens
    {
        QString userId;
        QString accessToken;
        QString refreshToken;
        int expiresIn = 0;
    };
    struct UserInfo
    {
        QString userId;
        QString userText;
        bool company = false;
        QByteArray avatarPng;
    };

    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore &) = delete;
    AccountStore &operator=(const AccountStore &) = delete;

    bool open(const QString &path);
    // Another service's view of the same file: sessions are read, nothing is written.
    bool openReadOnly(const QString &path);

    // Adds the account or replaces its password and record.
    bool addAccount(const QString &userId, const QString &password, const QString &userText,
                    bool company, const QByteArray &avatarPng);
    // A new session for matching credentials; no user id when they do not match.
    Tokens signIn(const QString &userId, const QString &password);
    // Trades a live refresh token for a new pair; the old one is spent.
    Tokens refresh(const QString &refreshToken);
    // The user of a live access token; empty when there is none.
    QString userForAccess(const QString &accessToken);
    UserInfo userInfo(const QString &userId);
    // Ends every session.
    void revokeAll();
    // Seconds an access token lives from now on.
    void setAccessLifetime(int seconds);

private:
    Tokens issueLocked(const QString &userId);
    bool execLocked(const char *sql);

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
    int m_accessLifetime = 3600;
};
