#pragma once

#include "platform/shell/OpenWithApps.h"

#include <QHash>
#include <QStringList>

namespace platform {

// Answers from a table filled by the test and records the types asked for.
class FakeOpenWithApps : public OpenWithApps
{
public:
    QList<OpenWithApp> appsForMimeType(const QString &mimeType) override;

    QHash<QString, QList<OpenWithApp>> appsByType;
    QStringList askedTypes;
};

} // namespace platform
