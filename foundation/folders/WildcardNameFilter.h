#pragma once

#include <QRegExp>
#include <QStringList>
#include <QVector>

// Wildcard name filters ("*.jpg", "IMG_????.*") matched against whole texts, ignoring case, the
// way QDir matches its name filters. The common "*.suffix" form is checked as a plain suffix
// comparison; every other pattern goes through QRegExp.
class WildcardNameFilter
{
public:
    explicit WildcardNameFilter(const QStringList &patterns);

    // True when at least one pattern matches the whole text; never for an empty pattern list.
    bool matchesAny(const QString &text) const;

private:
    QVector<QString> m_suffixes;
    QVector<QRegExp> m_patterns;
};
