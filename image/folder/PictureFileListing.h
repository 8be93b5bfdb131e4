#pragma once

#include <QDir>
#include <QFileInfoList>
#include <QRegExp>
#include <QSet>
#include <QStringList>
#include <QVector>

// Wildcard name filters as QDir applies them (case-insensitive), with the usual "*.suffix" form
// answered by one set look-up: QDir tries every pattern as a regular expression on every entry,
// which dominates the listing of a large folder with the registry's 46 patterns. Like QRegExp,
// one matcher serves one thread.
class PictureNameMatcher
{
public:
    explicit PictureNameMatcher(const QStringList &nameFilters);
    bool matches(const QString &fileName) const;

private:
    QSet<QString> m_suffixes;
    QVector<QRegExp> m_patterns;
};

// The picture file names of a folder in file-system order, as QDir lists them with the name
// filters and Files | NoSymLinks | Hidden | System | NoDotAndDotDot, but regular files only:
// on Linux QDir::System would also yield FIFOs, sockets and devices, and a FIFO named like a
// picture would block the first worker that opens it. Empty when the folder cannot be read.
QStringList listPictureFileNames(const QString &folder, const PictureNameMatcher &matcher);
// File information for names of one folder; each file is read when first asked about.
QFileInfoList fileInfos(const QString &folder, const QStringList &names);
