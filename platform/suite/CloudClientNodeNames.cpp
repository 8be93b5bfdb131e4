/*
 * Looks up the display name of a top folder in the user's settings, falling back to a built-in
 * English name.
 */
#include "platform/suite/CloudClientNodeNames.h"

#include "platform/settings/SettingsStore.h"

namespace wcn {

QString logicalName(CloudClientNodeType type)
{
    const QString fallback = type == CompanyDocuments ? QStringLiteral("Company Documents")
                                                      : QStringLiteral("My Documents");
    // CompanyDocuments yields "cloudclient/logicalName/7", so renumbering the enum would orphan
    // stored names.
    const QString key = QStringLiteral("cloudclient/logicalName/%1").arg(int(type));
    return platform::SettingsStore::instance()
        .value(platform::SettingsScope::User, key, fallback)
        .toString();
}

} // namespace wcn
