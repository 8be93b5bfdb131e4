/*
 * Reads a search text into file extensions, size bounds and excluded paths. parse splits the text
 * at blanks outside quotation marks and passes each term to readTerm, which picks a reader by
 * prefix. The readers change the query only once a term has proved usable, so a rejected term
 * leaves it as it was.
 */
#include "peers/everythingsearch/EverythingTextQuery.h"

#include "foundation/core/LogFacade.h"

namespace {

// Blank-separated terms; a double quotation mark opens or closes a part where blanks count.
// An unclosed quotation mark makes its term unusable: it comes back with the mark left open.
QStringList splitTerms(const QString &text)
{
    QStringList terms;
    QString term;
    bool quoted = false;
    for (const QChar c : text) {
        // The mark stays in the term, so readExcludedPath can tell whether a quoted part was
        // closed.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(' ') && !quoted) {
            // Blanks in a row add no empty terms.
            if (!term.isEmpty())
                terms.append(term);
            term.clear();
            continue;
        }
        term.append(c);
    }
    if (!term.isEmpty())
        terms.append(term);
    return terms;
}

bool readSize(const QString &text, qint64 *size)
{
    bool ok = false;
    *size = text.toLongLong(&ok, 10);
    // toLongLong would take "+5", which is refused here, as are negative numbers; overflow clears
    // ok.
    return ok && *size >= 0 && !text.startsWith(QLatin1Char('+'));
}

bool readSizeTerm(const QString &value, EverythingTextQuery *query)
{
    qint64 first = -1;
    qint64 second = -1;
    // Sets one bound and keeps the other, so "size:>=10 size:<=20" together give 10 to 20.
    if (value.startsWith(QLatin1String(">=")) && readSize(value.mid(2), &first)) {
        query->minimumSize = first;
        return true;
    }
    if (value.startsWith(QLatin1String("<=")) && readSize(value.mid(2), &second)) {
        query->maximumSize = second;
        return true;
    }
    const int dash = value.indexOf(QLatin1Char('-'));
    // "10-20" sets both bounds. "20-10" fails here and then as a single number too; "-5" has its
    // dash at 0 and is refused below as negative.
    if (dash > 0 && readSize(value.left(dash), &first) && readSize(value.mid(dash + 1), &second)
        && first <= second) {
        query->minimumSize = first;
        query->maximumSize = second;
        return true;
    }
    if (readSize(value, &first)) {
        query->minimumSize = first;
        query->maximumSize = first;
        return true;
    }
    return false;
}

bool readExcludedPath(const QString &value, EverythingTextQuery *query)
{
    QString path = value;
    if (path.startsWith(QLatin1Char('"'))) {
        // The length check catches a lone quotation mark, which both starts and ends the text.
        if (path.size() < 2 || !path.endsWith(QLatin1Char('"')))
            return false;
        path = path.mid(1, path.size() - 2);
    }
    // Refuses "" with nothing inside and marks left in the middle, as in a"b.
    if (path.isEmpty() || path.contains(QLatin1Char('"')))
        return false;
    query->excludedPaths.append(path);
    return true;
}

// Prefixes are matched with case, so "EXT:jpg" is not read. Extensions and excluded paths add up
// over several terms, while a later size bound replaces an earlier one.
bool readTerm(const QString &term, EverythingTextQuery *query)
{
    const QLatin1String ext("ext:");
    const QLatin1String size("size:");
    const QLatin1String notPath("!path:");
    if (term.startsWith(ext)) {
        const QStringList extensions
            = term.mid(ext.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        query->extensions.append(extensions);
        return true;
    }
    if (term.startsWith(size))
        return readSizeTerm(term.mid(size.size()), query);
    if (term.startsWith(notPath))
        return readExcludedPath(term.mid(notPath.size()), query);
    return false;
}

} // namespace

EverythingTextQuery EverythingTextQuery::parse(const QString &text)
{
    EverythingTextQuery query;
    for (const QString &term : splitTerms(text)) {
        if (!readTerm(term, &query))
            logWriteFmt(2, "", 0, "EverythingTextQuery::parse", "photo",
                        "query term left out[term:%s]", qUtf8Printable(term), kLogEnd);
    }
    return query;
}
