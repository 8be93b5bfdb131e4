#pragma once

#include "foundation/settings/PhotoLumigridSetting.h"

namespace MultiHelper {

// One account's group below the browser's group ("userinfo", then the user id).
class PhotoLumigridUserSetting : public PhotoLumigridSetting
{
public:
    explicit PhotoLumigridUserSetting(const QString &userId);
};

} // namespace MultiHelper
