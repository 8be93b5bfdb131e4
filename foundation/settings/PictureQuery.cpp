/*
 * Turns the filter settings into lower-cased suffixes, size bounds and two exclusion lists, then
 * tests paths against them. The constructor does the preparing once, so that each test is a set
 * lookup, a comparison or a match. Folder tests and file tests share the same exclusion check.
 */
#include "foundation/settings/PictureQuery.h"

#include "foundation/settings/BrowserSettings.h"

#include <QFileInfo>

namespace {

QRegularExpression wholePathPattern(const QString &pattern)
{
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    expression.replace(QStringLiteral("\\?"), QStringLiteral("."));
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

bool isPattern(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

} // namespace

PictureQuery::PictureQuery(const QStringList &extensions, QPair<qint64, qint64> sizeBounds,
                           const QStringList &excludedPaths)
    : m_lower(sizeBounds.first)
    , m_upper(sizeBounds.second)
{
    // Suffixes are compared without a dot, so an entry must read "png", not ".png".
    for (const QString &extension : extensions)
        m_extensions.insert(extension.toLower());
    for (const QString &path : excludedPaths) {
        if (path.isEmpty())
            continue;
        if (isPattern(path)) {
            m_excludedPatterns.append(wholePathPattern(path));
            continue;
        }
        // Trailing slashes go because the test adds its own: "/a/b//" is kept as "/a/b". The size
        // check keeps "/" from becoming empty.
        QString folder = path;
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        m_excludedFolders.append(folder);
    }
}

PictureQuery PictureQuery::fromSettings()
{
    return PictureQuery(MultiHelper::includedPictureExtensions(),
                        MultiHelper::includedPictureFileSize(),
                        MultiHelper::excludedPicturePaths());
}

bool PictureQuery::isExcludedPath(const QString &path) const
{
    for (const QString &folder : m_excludedFolders) {
        // The added slash makes "/a/b" cover "/a/b/c.png" but not "/a/bc.png". The root needs its
        // own case, since "//" would begin no ordinary path.
        if (folder == QLatin1String("/") || path == folder
            || path.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    for (const QRegularExpression &pattern : m_excludedPatterns) {
        if (pattern.match(path).hasMatch())
            return true;
    }
    return false;
}

// A folder's pictures all lie below it, so "/a/.cache/*" leaves out "/a/.cache" itself.
bool PictureQuery::isExcludedFolder(const QString &folder) const
{
    return isExcludedPath(folder) || isExcludedPath(folder + QLatin1Char('/'));
}

// Both ends are inclusive and a negative bound is unset: (1024, -1) passes 1024 and up, (-1, 0)
// only empty files, (500, 100) every size. The unset cases must come before the reversed one, or
// (1024, -1) would count as reversed and bound nothing.
bool PictureQuery::isWithinBounds(qint64 size) const
{
    if (m_lower < 0 && m_upper < 0)
        return true;
    if (m_lower < 0)
        return size <= m_upper;
    if (m_upper < 0)
        return size >= m_lower;
    if (m_upper < m_lower)
        return true;
    return size >= m_lower && size <= m_upper;
}

// The suffix as QFileInfo::suffix() reads it: after the file name's last dot.
bool PictureQuery::hasListedSuffix(const QString &path) const
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must follow the last slash: "/a.png/readme" has no suffix. With neither present both
    // are -1 and the test fails too.
    return dot > slash && m_extensions.contains(path.mid(dot + 1).toLower());
}

bool PictureQuery::matchesFile(const QFileInfo &file) const
{
    return file.isFile() && m_extensions.contains(file.suffix().toLower())
        && isWithinBounds(file.size()) && !isExcludedPath(file.absoluteFilePath());
}
