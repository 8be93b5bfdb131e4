#pragma once

#include <QString>
#include <QStringList>

// The search text of the page of all pictures, in the engine's query language: the included
// extensions, the size term and one exclusion term per excluded path pattern, from the picture
// filter settings.
QString buildEverythingQuery();
// Empty when no bound is set or the upper bound lies below the lower one; -1 is an unset bound.
QString buildSizeQuery(qint64 minimum, qint64 maximum);
// One term !path:"<pattern>" per pattern, each followed by a blank. A pattern holding a double
// quotation mark would end its term early and change the rest of the query: it is left out.
QString buildExcludePathsQuery(const QStringList &patterns);
