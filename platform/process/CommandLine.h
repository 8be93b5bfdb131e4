#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Joins an argument vector into one command-line text that a Windows-style splitter
// (CommandLineToArgvW rules) reads back into the same vector. Only for peers that take their
// parameters as one text; programs are always started from the vector itself.
QString commandLineFromArguments(const QStringList &arguments);

// One argument quoted by the same rules: left bare when it holds no blank and no quote.
QString quoteCommandLineArgument(const QString &argument);

} // namespace platform
