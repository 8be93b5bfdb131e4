#pragma once

#include <QSettings>

namespace MultiHelper {

// The browser's own group of the suite's settings ("6.0", "plugins", "photo", "lumigrid"), the
// same group the settings object calls "lumigrid". Created on the stack for one read or write;
// each object is used by one thread.
class PhotoLumigridSetting : public QSettings
{
public:
    PhotoLumigridSetting();
};

} // namespace MultiHelper
