#pragma once

#include <QString>

// True when the first user-interface language is written right to left.
bool isRightToLeft();
// True when the language ("ar_EG", "he") is written right to left; false for an empty one.
bool isRightToLeftLanguage(const QString &language);
