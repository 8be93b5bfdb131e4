/*
 * Builds the two strings the host's start needs, without checking that the library exists.
 */
#include "host/HostCommandLine.h"

#include "platform/process/CommandLine.h"

#include <QDir>
#include <QFileInfo>

QString hostCommandLine(const QString &programPath, const QStringList &arguments)
{
    return platform::commandLineFromArguments(QStringList(programPath) + arguments);
}

QString libraryPathFor(const QString &programPath)
{
    const QDir programFolder = QFileInfo(programPath).absoluteDir();
    // The ".." is folded as text: "/opt/x/bin/app" gives "/opt/x/lib/libphotolumigrid.so".
    return QDir::cleanPath(
        programFolder.absoluteFilePath(QStringLiteral("../lib/libphotolumigrid.so")));
}
