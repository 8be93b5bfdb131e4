/*
 * Turns a finished asynchronous reply into a parsed result plus a success flag and message. Each
 * stage that fails sets its own text and ends the work: no request, network error, unreadable
 * body, refusal by the service.
 */
#include "cloud/http/ReplyOutcome.h"

#include "cloud/http/HttpReqIf.h"
#include "cloud/http/ReplyEnvelope.h"

#include <QNetworkReply>
#include <QVariant>

namespace ReplyOutcome {
// These constants are visible to other sources only because the header declares them extern; a
// const at namespace scope is otherwise local to its source.
const QString kClientInnerError = QStringLiteral("client inner error");
const QString kClientNetworkError = QStringLiteral("client network error:");
const QString kResponseJsonFailed = QStringLiteral("response json failed");
const QString kAsyncCallError = QStringLiteral("async call error");
} // namespace ReplyOutcome

// Reads the body out of the reply, so a reply can be completed only once; the reply is not deleted
// here.
HttpResultIfPtr completeReply(QNetworkReply *reply, HttpRespBaseInfo &info)
{
    info.success = false;
    const HttpReqIfPtr request
        = reply ? reply->property("reqPtr").value<HttpReqIfPtr>() : HttpReqIfPtr();
    if (!request) {
        info.msg = ReplyOutcome::kClientInnerError;
        return nullptr;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // The prefix ends in a colon because the reply's error text follows it directly.
        info.msg = ReplyOutcome::kClientNetworkError + reply->errorString();
        return nullptr;
    }
    ReplyEnvelope envelope;
    if (!parseReplyEnvelope(QString::fromUtf8(reply->readAll()), &envelope)) {
        info.msg = ReplyOutcome::kResponseJsonFailed;
        return nullptr;
    }
    info.msg = envelope.msg;
    if (envelope.result != QLatin1String("ok"))
        return nullptr;
    HttpResultIfPtr result = request->createResult(envelope.data);
    if (!result) {
        // With the service text "done" this gives "done|client inner error"; without one, the bar
        // is left out.
        info.msg = envelope.msg + (envelope.msg.isEmpty() ? QString() : QStringLiteral("|"))
            + ReplyOutcome::kClientInnerError;
        return nullptr;
    }
    // Success follows the envelope alone; whether the data was usable is told by the result's
    // isValid().
    info.success = true;
    result->parseJson();
    return result;
}
