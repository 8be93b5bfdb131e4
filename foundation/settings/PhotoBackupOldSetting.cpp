#include "foundation/settings/PhotoBackupOldSetting.h"

#include "platform/settings/IniSettingsStore.h"

namespace MultiHelper {

using platform::IniSettingsStore;

PhotoBackupOldSetting::PhotoBackupOldSetting()
    : QSettings(IniSettingsStore::format(), QSettings::UserScope, IniSettingsStore::organization(),
                IniSettingsStore::application())
{
    // The user's branch alone, as every settings object of the plug-in reads it.
    setFallbacksEnabled(false);
    for (const char *group : { "6.0", "plugins", "photo", "backup" })
        beginGroup(QLatin1String(group));
}

} // namespace MultiHelper
