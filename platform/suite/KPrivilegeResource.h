#pragma once

#include "platform/suite/AugurStatus.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>

class AugurConfigSource;
class QObject;

// The suite's remote-configuration service. A request is answered from the installed source
// (the local configuration file unless a test installed another) and the answer reaches the
// receiver later, queued on the receiver's thread; a receiver destroyed before then gets nothing.
class KPrivilegeResource
{
public:
    using AugurReply = std::function<void(AugurStatus, const QList<QJsonObject> &)>;

    // refresh, timeoutMs and useCache are the service's own request options; the local source
    // has nothing to refresh, cache or wait for.
    static void getAugurConfigAsync(const QString &resourceCode, const QString &position,
                                    QObject *receiver, const AugurReply &reply, bool refresh,
                                    int timeoutMs, const QVariantMap &params, bool useCache);

    // Reports that a configured resource was shown or clicked; both are recorded by the usage
    // collector as "augur_show" and "augur_click" with the resource id ("resource_id") and, for
    // a click, its argument ("click_arg") beside the given fields.
    static void collectAugurShow(const QString &resourceId, const QMap<QString, QString> &fields,
                                 int probability, const QString &extra);
    static void collectAugurClicked(const QString &resourceId, const QString &clickArg,
                                    const QMap<QString, QString> &fields, const QString &extra);

    // Installs a source in place of the configuration file (nullptr restores the file); the
    // caller keeps ownership and keeps it alive while installed. GUI thread only.
    static void setSource(AugurConfigSource *source);
};
