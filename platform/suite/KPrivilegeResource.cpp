/*
 * Answers configuration requests from a replaceable source and passes show and click reports to
 * the usage collector. A request is worked out at once on the calling thread, and only the
 * delivery of the answer is deferred to the receiver's event loop. The installed source is a plain
 * shared pointer without a lock, read by each request.
 */
#include "platform/suite/KPrivilegeResource.h"

#include "platform/suite/FileAugurConfigSource.h"
#include "platform/suite/KDcInfoC.h"

#include <QMetaObject>
#include <QObject>

namespace {
AugurConfigSource *g_source = nullptr;
} // namespace

void KPrivilegeResource::getAugurConfigAsync(const QString &resourceCode, const QString &position,
                                             QObject *receiver, const AugurReply &reply, bool, int,
                                             const QVariantMap &params, bool)
{
    // Without a receiver or a callback the request is dropped silently, and the source is not
    // asked.
    if (!receiver || !reply)
        return;
    AugurAnswer answer;
    if (g_source) {
        answer = g_source->answer(resourceCode, position, params);
    } else {
        // Built for this one request and destroyed after answering, so the object carries nothing
        // over to the next request.
        FileAugurConfigSource file(FileAugurConfigSource::defaultPath());
        answer = file.answer(resourceCode, position, params);
    }
    // Queued even when caller and receiver share a thread, so the reply never runs inside this
    // call. The lambda holds copies because the locals are gone by the time it runs.
    QMetaObject::invokeMethod(
        receiver, [reply, answer] { reply(answer.status, answer.configs); }, Qt::QueuedConnection);
}

void KPrivilegeResource::setSource(AugurConfigSource *source)
{
    g_source = source;
}

void KPrivilegeResource::collectAugurShow(const QString &resourceId,
                                          const QMap<QString, QString> &fields, int probability,
                                          const QString &)
{
    QMap<QString, QString> record = fields;
    // Inserting after the copy means the argument wins over a "resource_id" already among the
    // fields.
    record.insert(QStringLiteral("resource_id"), resourceId);
    KDcInfoC::instance()->postGeneralEvent(QStringLiteral("augur_show"), record, 0, 0, probability);
}

void KPrivilegeResource::collectAugurClicked(const QString &resourceId, const QString &clickArg,
                                             const QMap<QString, QString> &fields, const QString &)
{
    QMap<QString, QString> record = fields;
    record.insert(QStringLiteral("resource_id"), resourceId);
    record.insert(QStringLiteral("click_arg"), clickArg);
    // Clicks pass a fixed 1 where shows pass the caller's probability.
    KDcInfoC::instance()->postGeneralEvent(QStringLiteral("augur_click"), record, 0, 0, 1);
}
