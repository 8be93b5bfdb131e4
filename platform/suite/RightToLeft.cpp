/*
 * Derives the writing direction from the locale data Qt holds for a language.
 */
#include "platform/suite/RightToLeft.h"

#include "platform/suite/UiLanguages.h"

#include <QLocale>

bool isRightToLeft()
{
    // value(0) gives an empty string when the list is empty, which counts as left to right.
    return isRightToLeftLanguage(uiLanguages().value(0));
}

bool isRightToLeftLanguage(const QString &language)
{
    return !language.isEmpty() && QLocale(language).textDirection() == Qt::RightToLeft;
}
