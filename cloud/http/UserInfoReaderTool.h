#pragma once

#include <QObject>
#include <memory>
#include <mutex>
#include <vector>

class HttpSyncClient;
class LoginState;

// The logged-in user's cloud ids, asked once per login with "/user/info" and forgotten at
// logout. Registered in SingleObjMgr under "UserInfoReaderTool"; it lives on the shared network
// thread from construction on (it stays on the constructing thread when no shared thread is
// registered). Without a login state nobody counts as logged in, so nothing is ever asked.
class UserInfoReaderTool : public QObject
{
    Q_OBJECT

public:
    explicit UserInfoReaderTool(const LoginState *login = nullptr);
    ~UserInfoReaderTool() override;

    static UserInfoReaderTool *instance();

    // Whom the reader asks for; the registered reader gets the application's login this way
    // before anything asks it.
    void setLoginState(const LoginState *login);

    // Any thread; blocks while the information loads. groupId stays untouched on false.
    bool getGroupId(qint64 &groupId);
    // True when the cache holds the current user's information afterwards.
    bool loadUserInfo();

public slots:
    void onLoginout();

private:
    bool loadLocked();

    const LoginState *m_login;
    std::unique_ptr<HttpSyncClient> m_client;
    // Not recursive: a second caller waits while the first loads, then finds the cache filled.
    std::mutex m_mutex;
    bool m_loaded = false;
    qint64 m_userId = 0;
    qint64 m_groupId = 0;
    qint64 m_folderId = 0;
};

// Appends ids to batches as consecutive runs of at most batchSize ids, in order; batches that
// are there already stay. Nothing is appended for no ids or a batchSize below 1.
void splitIdBatches(const std::vector<qint64> &ids, std::vector<std::vector<qint64>> &batches,
                    int batchSize);
