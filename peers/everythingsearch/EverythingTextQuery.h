#pragma once

#include <QString>
#include <QStringList>

// What a search text of the engine's query language asks for. The engine understands the terms
// the program sends: "ext:a;b" (the extensions), "size:>=N", "size:<=N", "size:N", "size:N-M" and
// !path:"pattern" (a path left out); terms are separated by blanks, a quoted pattern may hold
// blanks. Any other term is left out with a log line.
struct EverythingTextQuery
{
    QStringList extensions;
    qint64 minimumSize = -1;
    qint64 maximumSize = -1;
    QStringList excludedPaths;

    static EverythingTextQuery parse(const QString &text);
};
