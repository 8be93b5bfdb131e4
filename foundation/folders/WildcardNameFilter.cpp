/*
 * Splits wildcard patterns into plain suffixes and real expressions when built, then answers each
 * name from the suffix sets first and tries the expressions only if those fail. Suffixes are
 * stored case-folded and grouped by length and leading dot, so a name's tail is folded once per
 * group.
 */
#include "foundation/folders/WildcardNameFilter.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

bool hasWildcard(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[');
    });
}

} // namespace

WildcardNameFilter::WildcardNameFilter(const QStringList &patterns)
{
    for (const QString &pattern : patterns) {
        // "*.jpg" leaves ".jpg", free of wildcards, and becomes a suffix; "*.jp?g" and "IMG_*" go
        // to QRegExp. A lone "*" becomes the empty suffix, which every text ends with.
        if (pattern.startsWith(QLatin1Char('*')) && !hasWildcard(QStringView(pattern).mid(1)))
            addSuffix(pattern.mid(1).toCaseFolded());
        else
            m_patterns.append(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
    }
}

void WildcardNameFilter::addSuffix(const QString &folded)
{
    // Dotted and undotted suffixes of one length stay apart, so the dot test in endsWithSuffix
    // holds for a whole group.
    const auto group
        = std::find_if(m_suffixes.begin(), m_suffixes.end(), [&folded](const SuffixesOfLength &g) {
              return g.length == folded.size()
                  && g.startsWithDot == folded.startsWith(QLatin1Char('.'));
          });
    if (group != m_suffixes.end())
        group->folded.insert(folded);
    else
        m_suffixes.push_back(
            { int(folded.size()), folded.startsWith(QLatin1Char('.')), { folded } });
}

bool WildcardNameFilter::endsWithSuffix(const QString &text) const
{
    QVarLengthArray<QChar, 32> tail;
    for (const SuffixesOfLength &group : m_suffixes) {
        // Picture suffixes start with a dot: most lengths are settled by one character.
        if (text.size() < group.length
            || (group.startsWithDot && text.at(text.size() - group.length) != QLatin1Char('.')))
            continue;
        // For "IMG.JPG" and length 4 the tail is ".JPG", folded to ".jpg".
        tail.resize(group.length);
        const QChar *from = text.constData() + (text.size() - group.length);
        for (int i = 0; i < group.length; ++i)
            tail[i] = QChar(QChar::toCaseFolded(from[i].unicode()));
        // A view of the folded tail: the look-up allocates nothing.
        if (group.folded.contains(QString::fromRawData(tail.constData(), group.length)))
            return true;
    }
    return false;
}

bool WildcardNameFilter::matchesAny(const QString &text) const
{
    return endsWithSuffix(text)
        || std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&text](const QRegExp &pattern) { return pattern.exactMatch(text); });
}
