/*
 * Carries one usage event, with its own copy of the name and fields, to the queue's worker, which
 * posts it through PhotoDataCollect; the poster is held by reference and must outlive the task.
 */
#include "account/usage/AsyncPostGeneralEvent.h"

#include "account/usage/PhotoDataCollect.h"

AsyncPostGeneralEvent::AsyncPostGeneralEvent(PhotoDataCollect &poster, const QString &eventName,
                                             std::map<std::wstring, std::wstring> &&params)
    : m_poster(poster)
    , m_eventName(eventName)
    , m_params(std::move(params))
{
}

QString AsyncPostGeneralEvent::taskId() const
{
    static const QString id = QStringLiteral("59C3F060-8915-4702-9823-57282F6D5EAD");
    return id;
}

void AsyncPostGeneralEvent::run()
{
    // A null name is skipped, while an empty but non-null one is still posted.
    if (!m_eventName.isNull())
        m_poster.postDcGeneralEvent(m_eventName.toStdWString(), m_params, 0, 0);
}
