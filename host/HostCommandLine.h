#pragma once

#include <QString>
#include <QStringList>

// The one wide command line the host hands to the library: its own program path first (as a
// program's command line begins), then every argument quoted so that the library's splitter
// reads back exactly the same arguments.
QString hostCommandLine(const QString &programPath, const QStringList &arguments);

// Where the library lies in the install tree of the program at programPath: "lib" beside the
// program's folder.
QString libraryPathFor(const QString &programPath);
