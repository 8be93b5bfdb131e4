#include "platform/suite/UiLanguages.h"

#include <QLocale>

QStringList uiLanguages()
{
    // The system locale carries the user's own list ($LANGUAGE, else the message locale).
    QStringList languages = QLocale::system().uiLanguages();
    for (QString &language : languages)
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
    return languages;
}
