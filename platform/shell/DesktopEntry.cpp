/*
 * Turns a DesktopEntry into file text. Arguments are first quoted for the Exec rules, then the
 * whole line is escaped as an entry value, so the two layers add up and must keep this order.
 */
#include "platform/shell/DesktopEntry.h"

namespace platform {

namespace {
// Inside double quotes the desktop entry rules reserve '"', '`', '$' and '\'; '%' starts a
// field code anywhere, so a literal one is doubled.
QString quotedExecArgument(const QString &argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        // A backslash becomes two here and four once entryValue() has run; "$" ends up behind two
        // backslashes in the file.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// A value written on one line: line breaks and backslashes escaped as the format reads them.
QString entryValue(const QString &value)
{
    QString escaped = value;
    // Backslashes go first; otherwise the ones added for line breaks would be doubled as well.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return escaped;
}
} // namespace

QString desktopExecLine(const DesktopEntry &entry)
{
    QStringList parts { quotedExecArgument(entry.program) };
    for (const QString &argument : entry.arguments)
        parts << quotedExecArgument(argument);
    // Field codes stay outside the quoting, which would double their "%" and make them literal
    // text.
    if (entry.takesFiles)
        parts << QStringLiteral("%F");
    if (entry.takesUrl)
        parts << QStringLiteral("%u");
    return parts.join(QLatin1Char(' '));
}

QByteArray desktopEntryText(const DesktopEntry &entry, const QString &type)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=%1\n").arg(type);
    text += QStringLiteral("Name=%1\n").arg(entryValue(entry.name));
    text += QStringLiteral("Exec=%1\n").arg(entryValue(desktopExecLine(entry)));
    // Optional keys are left out entirely when empty.
    if (!entry.workingDirectory.isEmpty())
        text += QStringLiteral("Path=%1\n").arg(entryValue(entry.workingDirectory));
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(entryValue(entry.icon));
    // The list ends with a semicolon too: two types give "a;b;".
    if (!entry.mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=%1;\n")
                    .arg(entryValue(entry.mimeTypes.join(QLatin1Char(';'))));
    return text.toUtf8();
}

} // namespace platform
