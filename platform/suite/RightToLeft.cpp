#include "platform/suite/RightToLeft.h"

#include "platform/suite/UiLanguages.h"

#include <QLocale>

bool isRightToLeft()
{
    const QString language = uiLanguages().value(0);
    return !language.isEmpty() && QLocale(language).textDirection() == Qt::RightToLeft;
}
