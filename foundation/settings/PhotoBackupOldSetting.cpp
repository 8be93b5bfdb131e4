#include "foundation/settings/PhotoBackupOldSetting.h"

#include "platform/settings/IniSettingsStore.h"

namespace MultiHelper {

using platform::IniSettingsStore;

PhotoBackupOldSetting::PhotoBackupOldSetting()
    : QSettings(IniSettingsStore::format(), QSettings::UserScope,
                IniSettingsStore::organization(), IniSettingsStore::application())
{
    for (const char *group : {"6.0", "plugins", "photo", "backup"})
        beginGroup(QLatin1String(group));
}

} // namespace MultiHelper
