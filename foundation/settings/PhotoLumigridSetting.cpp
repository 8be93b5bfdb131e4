#include "foundation/settings/PhotoLumigridSetting.h"

#include "platform/settings/IniSettingsStore.h"

namespace MultiHelper {

using platform::IniSettingsStore;

PhotoLumigridSetting::PhotoLumigridSetting()
    : QSettings(IniSettingsStore::format(), QSettings::UserScope,
                IniSettingsStore::organization(), IniSettingsStore::application())
{
    for (const char *group : {"6.0", "plugins", "photo", "lumigrid"})
        beginGroup(QLatin1String(group));
}

} // namespace MultiHelper
