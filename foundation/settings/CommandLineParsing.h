#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace MultiHelper {

// The tokens of a command line by the Windows splitting rules: blanks and tabs separate tokens
// outside quotes; a run of backslashes is literal unless a quote follows it, where each pair
// gives one backslash and an odd one out makes the quote literal; inside quotes two quotes in a
// row give a quote and end the quoted part. The first token (the program) ends at the next
// blank, or when it starts with a quote at the next quote, and knows no escapes. An empty
// text has no tokens.
QStringList splitCommandLine(const QString &commandLine);

// The switches ("-name=value"; a name seen again overwrites) and the existing regular files of
// a command line, added to the caller's table and list. A first token that begins with "/" is
// skipped; switches without "=" or without a name, and paths that name no existing file, are
// dropped.
void parseCommandLine(const QString &commandLine, QHash<QString, QString> *switches,
                      QStringList *files);

} // namespace MultiHelper
