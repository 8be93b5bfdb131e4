/*
 * Starts the program by finding its own file, loading the library that lies beside it and handing
 * over to the library's "EntryPoint". The library's path and the first word of the command line
 * both come from the resolved program path, so that must be known first. Either failure ends with
 * exit code 1; otherwise the entry point's result is the exit code.
 */
#include "host/HostCommandLine.h"
#include "platform/modules/LibraryExports.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <string>

namespace {
using EntryPointFunction = int (*)(void *, void *, const wchar_t *, int);
constexpr int kShowNormal = 1;

QString ownProgramPath()
{
    // The program's real file, whatever name or link started it.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
} // namespace

int main(int argc, char **argv)
{
    const QString program = ownProgramPath();
    if (program.isEmpty()) {
        std::fprintf(stderr, "photolumigrid: cannot find its own program file\n");
        return 1;
    }
    QStringList arguments;
    // Starts at 1 because hostCommandLine puts the resolved program path in place of argv[0].
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);

    const QString library = libraryPathFor(program);
    // Loaded by full path from the program's own tree and never unloaded.
    auto entry
        = reinterpret_cast<EntryPointFunction>(platform::exportOfLibraryAt(library, "EntryPoint"));
    if (!entry) {
        std::fprintf(stderr, "photolumigrid: cannot load %s\n", qUtf8Printable(library));
        return 1;
    }
    // Kept in a named variable so that the pointer from c_str() stays valid for the whole entry
    // call.
    const std::wstring commandLine = hostCommandLine(program, arguments).toStdWString();
    return entry(nullptr, nullptr, commandLine.c_str(), kShowNormal);
}
