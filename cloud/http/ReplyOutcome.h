#pragma once

#include "cloud/http/HttpRespBaseInfo.h"
#include "cloud/http/HttpResultIf.h"

#include <QString>

class QNetworkReply;

// The outcome texts of a call that did not get the service's own answer.
namespace ReplyOutcome {
extern const QString kClientInnerError;
extern const QString kClientNetworkError;
extern const QString kResponseJsonFailed;
extern const QString kAsyncCallError;
} // namespace ReplyOutcome

// Completes a finished reply that carries its request in the property "reqPtr": sets info's
// success and msg and returns the parsed result, null unless the call succeeded. The sender's
// user id, request id and name in info are left as the sender set them.
HttpResultIfPtr completeReply(QNetworkReply *reply, HttpRespBaseInfo &info);
