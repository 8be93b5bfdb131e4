/*
 * Logs each queried type, and answers unknown ones with an empty list.
 */
#include "tests/support/FakeOpenWithApps.h"

namespace platform {

QList<OpenWithApp> FakeOpenWithApps::appsForMimeType(const QString &mimeType)
{
    askedTypes.append(mimeType);
    return appsByType.value(mimeType);
}

} // namespace platform
