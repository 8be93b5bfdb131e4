#pragma once

#include "foundation/settings/PictureQuery.h"
#include "peers/everythingsearch/EverythingTextQuery.h"
#include "platform/search/KSearchResultInfo.h"

#include <QFileInfo>
#include <QStringList>
#include <QVector>
#include <atomic>

// Where and what one search looks for: the file index (a plocate database) when it exists, else
// a walk of the home folder; the picture query of the search text; the folder names the engine's
// settings leave out wherever they appear in a path; and, while the cloud-sync service is on, the
// cloud client's cache.
struct PictureIndexScope
{
    QString database;
    QString plocate;
    QString home;
    QStringList excludedNames;
    bool leaveOutCloudCache = false;
};

// One search, run on a worker thread: the hits in the index's order (the walk's: depth first,
// each folder's files before its sub-folders, in name order). Stops early, with what it found,
// once cancelled is set.
class PictureIndexSearch
{
public:
    PictureIndexSearch(const EverythingTextQuery &text, const PictureIndexScope &scope,
                       const std::atomic<bool> &cancelled);

    QVector<KSearchResultInfo> run() const;
    bool usesIndex() const;
    // The index's argument for the extensions: one extended regular expression matching the end
    // of a path, "\.(jpg|png)$", each extension's characters taken literally.
    static QString extensionPattern(const QStringList &extensions);

private:
    // A folder name as it appears inside a path ("/name/") and at its end ("/name").
    struct ComponentNeedle
    {
        QString inner;
        QString last;
    };
    static QVector<ComponentNeedle> needlesOf(const QStringList &names);

    QVector<KSearchResultInfo> fromIndex() const;
    QVector<KSearchResultInfo> fromWalk() const;
    bool isLeftOutFolder(const QString &folder) const;
    bool isLeftOutPath(const QString &path) const;
    void keepWhenMatching(const QFileInfo &file, QVector<KSearchResultInfo> *hits) const;
    QVector<KSearchResultInfo> matchingHits(const QByteArray &names) const;
    void keepWhenMatching(const PictureQuery &query, const QByteArray &name,
                          QVector<KSearchResultInfo> *hits) const;
    PictureQuery ownQuery() const;

    const EverythingTextQuery m_text;
    const PictureQuery m_query;
    const PictureIndexScope m_scope;
    const QVector<ComponentNeedle> m_excludedNames;
    const std::atomic<bool> &m_cancelled;
};
