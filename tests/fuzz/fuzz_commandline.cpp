// The command-line splitter on any text, and the joiner and splitter as a pair: arguments joined
// into one text for a peer split back into the same arguments.

#include "foundation/settings/CommandLineParsing.h"
#include "platform/process/CommandLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    MultiHelper::splitCommandLine(QString::fromUtf8(bytes));

    // Zero bytes separate the arguments; the program comes first and knows no escapes.
    QStringList arguments { QStringLiteral("program") };
    for (const QByteArray &argument : bytes.split('\0'))
        arguments << QString::fromUtf8(argument);
    const QString joined = platform::commandLineFromArguments(arguments);
    if (MultiHelper::splitCommandLine(joined) != arguments)
        std::abort();
    return 0;
}
