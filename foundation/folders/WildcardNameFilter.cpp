#include "foundation/folders/WildcardNameFilter.h"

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
        if (pattern.startsWith(QLatin1Char('*')) && !hasWildcard(QStringView(pattern).mid(1)))
            m_suffixes.append(pattern.mid(1));
        else
            m_patterns.append(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
    }
}

bool WildcardNameFilter::matchesAny(const QString &text) const
{
    const bool bySuffix
        = std::any_of(m_suffixes.begin(), m_suffixes.end(), [&text](const QString &suffix) {
              return text.endsWith(suffix, Qt::CaseInsensitive);
          });
    return bySuffix
        || std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&text](const QRegExp &pattern) { return pattern.exactMatch(text); });
}
