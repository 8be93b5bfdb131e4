#pragma once

#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class QFileInfo;

// The picture filter settings as one test of a path: the listed suffixes, the size bounds and
// the excluded folders or path patterns. Patterns with "*" or "?" must match the whole path
// ("*" any text, "/" too); a plain path excludes that folder and everything below it. Paths
// compare case-sensitively. Immutable, so a listing thread may use a copy.
class PictureQuery
{
public:
    // -1 is an unset bound; an upper bound below the lower one bounds nothing.
    PictureQuery(const QStringList &extensions, QPair<qint64, qint64> sizeBounds,
                 const QStringList &excludedPaths);
    // From "includePicExts", "includePicFileSize" and "excludePicPaths".
    static PictureQuery fromSettings();

    bool isExcludedFolder(const QString &folder) const;
    // A regular file of a listed suffix, within the bounds and outside the excluded paths.
    bool matchesFile(const QFileInfo &file) const;
    // The parts of matchesFile, for a caller that already knows the file is a regular one.
    bool hasListedSuffix(const QString &path) const;
    bool isWithinBounds(qint64 size) const;
    bool isExcludedPath(const QString &path) const;

private:
    QSet<QString> m_extensions;
    qint64 m_lower = -1;
    qint64 m_upper = -1;
    QStringList m_excludedFolders;
    QVector<QRegularExpression> m_excludedPatterns;
};
