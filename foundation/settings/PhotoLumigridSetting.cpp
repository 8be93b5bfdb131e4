#include "foundation/settings/PhotoLumigridSetting.h"

#include "platform/settings/IniSettingsStore.h"

namespace MultiHelper {

using platform::IniSettingsStore;

PhotoLumigridSetting::PhotoLumigridSetting()
    : QSettings(IniSettingsStore::format(), QSettings::UserScope, IniSettingsStore::organization(),
                IniSettingsStore::application())
{
    // The user's branch alone, as every settings object of the plug-in reads it.
    setFallbacksEnabled(false);
    for (const char *group : { "6.0", "plugins", "photo", "lumigrid" })
        beginGroup(QLatin1String(group));
}

} // namespace MultiHelper
