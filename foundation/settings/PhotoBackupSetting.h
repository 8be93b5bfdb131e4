#pragma once

#include "foundation/settings/PhotoLumigridUserSetting.h"

namespace MultiHelper {

// One account's automatic-backup group ("backup" below the account's group).
class PhotoBackupSetting : public PhotoLumigridUserSetting
{
public:
    explicit PhotoBackupSetting(const QString &userId);
};

} // namespace MultiHelper
