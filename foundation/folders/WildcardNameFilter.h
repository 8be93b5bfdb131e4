#pragma once

#include <QRegExp>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <vector>

// Wildcard name filters ("*.jpg", "IMG_????.*") matched against whole texts, ignoring case, the
// way QDir matches its name filters. The common "*.suffix" form is checked as a plain suffix
// look-up (a folder of 100,000 names asks once per name and suffix length, not once per
// pattern); every other pattern goes through QRegExp.
class WildcardNameFilter
{
public:
    explicit WildcardNameFilter(const QStringList &patterns);

    // True when at least one pattern matches the whole text; never for an empty pattern list.
    bool matchesAny(const QString &text) const;

private:
    struct SuffixesOfLength
    {
        int length;
        bool startsWithDot;
        QSet<QString> folded;
    };

    void addSuffix(const QString &folded);
    bool endsWithSuffix(const QString &text) const;

    std::vector<SuffixesOfLength> m_suffixes;
    QVector<QRegExp> m_patterns;
};
