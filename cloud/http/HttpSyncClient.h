#pragma once

#include "cloud/http/HttpReqIf.h"

#include <QString>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>

class LoginState;
class QThread;
struct HttpSyncCall;

// Album service calls answered in line, for workers that need the answer before they go on.
// Each call runs on a thread of its own with its own client, event loop and connection; the
// caller blocks (its own event loop does not run) until the answer or the time limit. A call
// past the limit is left to finish on its own and its outcome is dropped; the destructor aborts
// such calls and waits for their threads. Any thread may call.
class HttpSyncClient
{
public:
    explicit HttpSyncClient(const LoginState *login,
                            std::chrono::milliseconds limit = std::chrono::seconds(180));
    ~HttpSyncClient();
    HttpSyncClient(const HttpSyncClient &) = delete;
    HttpSyncClient &operator=(const HttpSyncClient &) = delete;

    // The failure text: the reply's error string on a network failure, the service's "msg" on a
    // refusal. An empty text with a result is success. An empty text with a null result (not an
    // envelope) or with result untouched (not sent, or past the limit) is no usable answer.
    QString sendRequestSync(const HttpReqIfPtr &request, HttpResultIfPtr &result);

private:
    void leaveBehind(QThread *thread, const std::shared_ptr<HttpSyncCall> &call);

    const LoginState *m_login;
    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::list<std::pair<QThread *, std::shared_ptr<HttpSyncCall>>> m_left;
};
