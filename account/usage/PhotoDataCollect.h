#pragma once

#include "foundation/services/UsageEventCollector.h"

#include <map>
#include <string>

class KDcInfoC;
class PSettings;

// The road every usage event takes: the user's consent, then the suite's collector. Start and
// end events and the album events of the foundation helpers pass the same gate. Stateless
// beyond its references; any thread may post.
class PhotoDataCollect : public UsageEventCollector
{
public:
    // consent is asked at every post; null means the choice is unknown, so nothing is posted.
    PhotoDataCollect(KDcInfoC &collector, const PSettings *consent);

    void postAppStartEvent(int a, int b);
    void postAppEndEvent(unsigned a, int b);
    void postDcGeneralEvent(const std::wstring &eventName,
                            const std::map<std::wstring, std::wstring> &params, unsigned a = 0,
                            unsigned b = 0);
    void postDcEventSimple(const std::wstring &eventName,
                           const std::map<std::wstring, std::wstring> &params);

    bool isAllowed() const;

    void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields) override;

private:
    KDcInfoC &m_collector;
    const PSettings *m_consent;
};
