/*
 * Keeps one cached copy of the logged-in user's cloud ids. The getters take the mutex and go
 * through loadLocked, which answers from the cache or sends one blocking request. A logout or a
 * new login state marks the cache as empty. The same mutex guards the cache, the client and the
 * login pointer once the object is built.
 */
#include "cloud/http/UserInfoReaderTool.h"

#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/User_GetUserInfo.h"
#include "cloud/http/User_GetUserInfo_Result.h"
#include "cloud/threads/SharedThread.h"
#include "foundation/core/PhotoLog.h"
#include "foundation/core/SingleObjMgr.h"
#include "foundation/services/LoginState.h"

#include <QThread>
#include <algorithm>

UserInfoReaderTool::UserInfoReaderTool(const LoginState *login)
    : m_login(login)
    , m_client(std::make_unique<HttpSyncClient>(login))
{
    // The logout connection follows this object's thread: a logout emitted on another thread is
    // queued and onLoginout runs in the shared thread's event loop.
    if (QThread *shared = sharedNetworkThread())
        moveToThread(shared);
    if (login != nullptr)
        connect(login, &LoginState::logouted, this, &UserInfoReaderTool::onLoginout);
}

UserInfoReaderTool::~UserInfoReaderTool() = default;

void UserInfoReaderTool::setLoginState(const LoginState *login)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without this, a logout of the former login would still empty the cache filled for the new
    // one.
    if (m_login != nullptr)
        disconnect(m_login, nullptr, this, nullptr);
    m_login = login;
    // The client is bound to the login it was built with, so it is replaced together with the
    // pointer. The old ids may stay in their members, since they are not read while m_loaded is
    // false.
    m_client = std::make_unique<HttpSyncClient>(login);
    m_loaded = false;
    if (login != nullptr)
        connect(login, &LoginState::logouted, this, &UserInfoReaderTool::onLoginout);
}

UserInfoReaderTool *UserInfoReaderTool::instance()
{
    return qobject_cast<UserInfoReaderTool *>(
        SingleObjMgr::instance()->getObject(QStringLiteral("UserInfoReaderTool")));
}

bool UserInfoReaderTool::getGroupId(qint64 &groupId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!loadLocked())
        return false;
    groupId = m_groupId;
    return true;
}

bool UserInfoReaderTool::loadUserInfo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return loadLocked();
}

// The caller must hold m_mutex; locking it again here would deadlock. The lock stays held during
// the request, so a logout handler waits until the load has ended and then clears its outcome.
bool UserInfoReaderTool::loadLocked()
{
    if (m_loaded)
        return true;
    if (m_login == nullptr || !m_login->isLogined())
        return false;
    HttpResultIfPtr result;
    const QString error = m_client->sendRequestSync(std::make_shared<User_GetUserInfo>(), result);
    // The cast gives null for an empty result as well as for one of another type, so both end in
    // the failure branch below.
    const auto *info = dynamic_cast<const User_GetUserInfo_Result *>(result.get());
    // A reply without the user's data would cache group 0, which every group call refuses
    // until the next login; leaving the cache empty lets the next call ask again.
    if (!error.isEmpty() || info == nullptr || !info->isValid() || info->group_id == 0) {
        photoLog(1, "UserInfoReaderTool::loadUserInfo", "cloud", "no user information[%s]", error);
        return false;
    }
    m_userId = info->user_id;
    m_groupId = info->group_id;
    m_folderId = info->folder_id;
    m_loaded = true;
    return true;
}

void UserInfoReaderTool::onLoginout()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loaded = false;
    m_userId = 0;
    m_groupId = 0;
    m_folderId = 0;
}

void splitIdBatches(const std::vector<qint64> &ids, std::vector<std::vector<qint64>> &batches,
                    int batchSize)
{
    // A size of 0 would never advance the loop, and a negative one would turn into a huge unsigned
    // step.
    if (batchSize < 1)
        return;
    const size_t size = size_t(batchSize);
    for (size_t start = 0; start < ids.size(); start += size) {
        // The last batch takes what is left: 5 ids with a batchSize of 2 give the ranges 0-2, 2-4
        // and 4-5, the end being exclusive.
        const size_t end = std::min(ids.size(), start + size);
        batches.emplace_back(ids.begin() + long(start), ids.begin() + long(end));
    }
}
