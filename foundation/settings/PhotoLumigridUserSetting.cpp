/*
 * Enters "userinfo", then the user's id, below the group the base constructor opened.
 */
#include "foundation/settings/PhotoLumigridUserSetting.h"

namespace MultiHelper {

PhotoLumigridUserSetting::PhotoLumigridUserSetting(const QString &userId)
{
    beginGroup(QStringLiteral("userinfo"));
    beginGroup(userId);
}

} // namespace MultiHelper
