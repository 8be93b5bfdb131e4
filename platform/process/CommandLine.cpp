#include "platform/process/CommandLine.h"

namespace platform {

namespace {
bool needsQuotes(const QString &argument)
{
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
            || c == QLatin1Char('\v') || c == QLatin1Char('"'))
            return true;
    }
    return false;
}
} // namespace

QString quoteCommandLineArgument(const QString &argument)
{
    if (!needsQuotes(argument))
        return argument;
    // Backslashes are literal except in a run that ends at a quote (the argument's own or the
    // closing one): such a run is doubled so the splitter halves it back.
    QString quoted(QLatin1Char('"'));
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString commandLineFromArguments(const QStringList &arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString &argument : arguments)
        quoted << quoteCommandLineArgument(argument);
    return quoted.join(QLatin1Char(' '));
}

} // namespace platform
