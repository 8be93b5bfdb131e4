#include "foundation/settings/CommandLineParsing.h"

#include <QFileInfo>

namespace MultiHelper {

namespace {
const QChar kQuote = QLatin1Char('"');
const QChar kBackslash = QLatin1Char('\\');

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int skipBlanks(const QString &text, int at)
{
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    return at;
}

// The program token knows no escapes. Returns where the arguments begin: a quoted program ends
// at its closing quote even when no blank follows.
int readProgramToken(const QString &text, QString *token)
{
    if (text.startsWith(kQuote)) {
        const int close = text.indexOf(kQuote, 1);
        if (close < 0) {
            *token = text.mid(1);
            return text.size();
        }
        *token = text.mid(1, close - 1);
        return close + 1;
    }
    int end = 0;
    while (end < text.size() && !isBlank(text.at(end)))
        ++end;
    *token = text.left(end);
    return end;
}

// A run of quotes at `at`, preceded by `backslashes` backslashes. `quotes` counts the quotes
// of the open quoted part: 1 inside one, 0 outside. Returns the position of the run's last quote.
int readQuoteRun(const QString &text, int at, int backslashes, int *quotes, QString *token)
{
    token->append(QString(backslashes / 2, kBackslash));
    if (backslashes % 2)
        token->append(kQuote);
    else
        ++*quotes;
    // Every third quote of a run is a literal one, and a run that ends on the second closes
    // the quoted part.
    while (at + 1 < text.size() && text.at(at + 1) == kQuote) {
        ++at;
        if (++*quotes == 3) {
            token->append(kQuote);
            *quotes = 0;
        }
    }
    if (*quotes == 2)
        *quotes = 0;
    return at;
}

// One argument token from `at` (not a blank). Returns where it ends.
int readArgumentToken(const QString &text, int at, QString *token)
{
    int backslashes = 0;
    int quotes = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (isBlank(c) && quotes == 0)
            break;
        if (c == kBackslash) {
            ++backslashes;
            continue;
        }
        if (c == kQuote) {
            at = readQuoteRun(text, at, backslashes, &quotes, token);
        } else {
            token->append(QString(backslashes, kBackslash));
            token->append(c);
        }
        backslashes = 0;
    }
    token->append(QString(backslashes, kBackslash));
    return at;
}

void addSwitch(const QString &token, QHash<QString, QString> *switches)
{
    const int equals = token.indexOf(QLatin1Char('='));
    if (equals <= 1)
        return;
    switches->insert(token.mid(1, equals - 1), token.mid(equals + 1));
}
} // namespace

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList tokens;
    if (commandLine.isEmpty())
        return tokens;
    QString program;
    int at = skipBlanks(commandLine, readProgramToken(commandLine, &program));
    tokens << program;
    while (at < commandLine.size()) {
        QString token;
        at = skipBlanks(commandLine, readArgumentToken(commandLine, at, &token));
        tokens << token;
    }
    return tokens;
}

void parseCommandLine(const QString &commandLine, QHash<QString, QString> *switches,
                      QStringList *files)
{
    QStringList tokens = splitCommandLine(commandLine);
    if (!tokens.isEmpty() && tokens.first().startsWith(QLatin1Char('/')))
        tokens.removeFirst();
    for (const QString &token : qAsConst(tokens)) {
        if (token.startsWith(QLatin1Char('-')))
            addSwitch(token, switches);
        else if (QFileInfo(token).isFile())
            files->append(token);
    }
}

} // namespace MultiHelper
