#pragma once

#include <QSettings>

namespace MultiHelper {

// The records of the old automatic backup ("6.0", "plugins", "photo", "backup"): one group per
// user id, one key per backed-up folder (the folder path, encoded as a key name) with a bool.
class PhotoBackupOldSetting : public QSettings
{
public:
    PhotoBackupOldSetting();
};

} // namespace MultiHelper
