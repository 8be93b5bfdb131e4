#pragma once

#include <QLatin1String>

// The dark skin's folder name: the settings' default skin, the dark-skin command and every
// "is the dark skin on" question use this one name.
constexpr QLatin1String kDarkSkinName("phantom", 7);
