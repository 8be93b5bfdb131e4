#include "platform/suite/UiLanguages.h"

#include <QLocale>

QStringList uiLanguages()
{
    // The default locale, not the system one, so a program (or a test) that sets it is heard.
    QStringList languages = QLocale().uiLanguages();
    for (QString &language : languages)
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
    return languages;
}
