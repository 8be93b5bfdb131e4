#pragma once

#include <QStringList>

// The user's interface languages, most preferred first, in the underscore form the suite's
// folders use ("zh_CN", "en_US"). Empty when the locale names none.
QStringList uiLanguages();
