#pragma once

#include "account/usage/AsynDcTaskIf.h"

#include <map>
#include <string>

class PhotoDataCollect;

// A general event posted when the queue's worker runs it; the consent is asked then.
class AsyncPostGeneralEvent : public AsynDcTaskIf
{
public:
    AsyncPostGeneralEvent(PhotoDataCollect &poster, const QString &eventName,
                          std::map<std::wstring, std::wstring> &&params);

    int taskKind() const override { return 0; }
    bool isUnlimited() const override { return true; }
    void setContext(std::shared_ptr<void>) override { }
    QString taskId() const override;
    // A null event name posts nothing.
    void run() override;

private:
    PhotoDataCollect &m_poster;
    QString m_eventName;
    std::map<std::wstring, std::wstring> m_params;
};
