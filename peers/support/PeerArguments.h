#pragma once

#include <QString>
#include <QStringList>

// The command line of a stand-in peer: its switches carry their value after a fixed prefix
// ("-module=photo", "/app_id=...") and may stand anywhere on the line.
namespace peerarguments {

inline QStringList fromArgv(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The rest of the first argument that starts with prefix; empty when none does.
inline QString valueOf(const QStringList &arguments, const QString &prefix)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return QString();
}

} // namespace peerarguments
