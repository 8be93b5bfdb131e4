/*
 * Opens one user's "backup" group inside the group the base constructors entered.
 */
#include "foundation/settings/PhotoBackupSetting.h"

namespace MultiHelper {

PhotoBackupSetting::PhotoBackupSetting(const QString &userId)
    : PhotoLumigridUserSetting(userId)
{
    beginGroup(QStringLiteral("backup"));
}

} // namespace MultiHelper
