#include "image/folder/PictureFileListing.h"

#include "platform/files/RegularFileNames.h"

#include <algorithm>

namespace {

bool isPlainSuffixPattern(const QString &pattern)
{
    static const QRegExp wildcardOrDot(QStringLiteral("[*?\\[\\].]"));
    return pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2
           && !pattern.mid(2).contains(wildcardOrDot);
}

} // namespace

PictureNameMatcher::PictureNameMatcher(const QStringList &nameFilters)
{
    for (const QString &pattern : nameFilters) {
        if (isPlainSuffixPattern(pattern))
            m_suffixes.insert(pattern.mid(2).toLower());
        else
            m_patterns.append(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
    }
}

bool PictureNameMatcher::matches(const QString &fileName) const
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && m_suffixes.contains(fileName.mid(dot + 1).toLower()))
        return true;
    return std::any_of(m_patterns.cbegin(), m_patterns.cend(),
                       [&fileName](const QRegExp &pattern) { return pattern.exactMatch(fileName); });
}

QStringList listPictureFileNames(const QString &folder, const PictureNameMatcher &matcher)
{
    QStringList names = platform::regularFileNames(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&matcher](const QString &name) { return !matcher.matches(name); }),
                names.end());
    return names;
}

QFileInfoList fileInfos(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    QFileInfoList infos;
    infos.reserve(names.size());
    for (const QString &name : names)
        infos.append(QFileInfo(dir, name));
    return infos;
}
