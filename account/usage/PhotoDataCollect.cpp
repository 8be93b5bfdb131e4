/*
 * Passes usage events to the collector if the user's consent allows it, and otherwise drops them
 * without telling the caller. The consent is asked at each post rather than remembered here. The
 * wide-string methods and the Qt one end in the same collector call with the same probability
 * class.
 */
#include "account/usage/PhotoDataCollect.h"

#include "foundation/settings/UsageConsent.h"
#include "platform/suite/KDcInfoC.h"

#include <QHash>

namespace {

// The collector's probability class of every general event.
constexpr int kProbability = 1;

} // namespace

PhotoDataCollect::PhotoDataCollect(KDcInfoC &collector, const PSettings *consent)
    : m_collector(collector)
    , m_consent(consent)
{
}

bool PhotoDataCollect::isAllowed() const
{
    return isUsageCollectionAllowed(m_consent);
}

void PhotoDataCollect::postAppStartEvent(int a, int b)
{
    if (isAllowed())
        m_collector.postAppStartEvent(a, b, QHash<QString, QString>());
}

void PhotoDataCollect::postAppEndEvent(unsigned a, int b)
{
    if (isAllowed())
        m_collector.postAppEndEvent(a, b);
}

void PhotoDataCollect::postDcGeneralEvent(const std::wstring &eventName,
                                          const std::map<std::wstring, std::wstring> &params,
                                          unsigned a, unsigned b)
{
    // Tested before the fields are converted, so a refused event costs no copying.
    if (!isAllowed())
        return;
    QMap<QString, QString> fields;
    for (const auto &param : params)
        fields.insert(QString::fromStdWString(param.first), QString::fromStdWString(param.second));
    m_collector.postGeneralEvent(QString::fromStdWString(eventName), fields, a, b, kProbability);
}

void PhotoDataCollect::postDcEventSimple(const std::wstring &eventName,
                                         const std::map<std::wstring, std::wstring> &params)
{
    // Needs no test of its own, because the method it calls asks for the consent.
    postDcGeneralEvent(eventName, params, 0, 0);
}

void PhotoDataCollect::postGeneralEvent(const QString &name, const QMap<QString, QString> &fields)
{
    // Does not pass through postDcGeneralEvent(), so it has to ask for the consent itself.
    if (isAllowed())
        m_collector.postGeneralEvent(name, fields, 0, 0, kProbability);
}
