#include "platform/suite/KPrivilegeResource.h"

#include "platform/suite/FileAugurConfigSource.h"

#include <QMetaObject>
#include <QObject>

namespace {
AugurConfigSource *g_source = nullptr;
} // namespace

void KPrivilegeResource::getAugurConfigAsync(const QString &resourceCode, const QString &position,
                                             QObject *receiver, const AugurReply &reply, bool, int,
                                             const QVariantMap &params, bool)
{
    if (!receiver || !reply)
        return;
    AugurAnswer answer;
    if (g_source) {
        answer = g_source->answer(resourceCode, position, params);
    } else {
        FileAugurConfigSource file(FileAugurConfigSource::defaultPath());
        answer = file.answer(resourceCode, position, params);
    }
    QMetaObject::invokeMethod(
        receiver, [reply, answer] { reply(answer.status, answer.configs); }, Qt::QueuedConnection);
}

void KPrivilegeResource::setSource(AugurConfigSource *source)
{
    g_source = source;
}
