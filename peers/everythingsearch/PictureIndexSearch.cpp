/*
 * Finds the files that match a parsed search text, by asking plocate or, when no database exists,
 * by walking the home folder. The index narrows by extension alone, so each name it returns is
 * tested again and the file itself looked at; the walk tests entries as it meets them. Both ways
 * apply the same query and left-out names and watch the caller's cancel flag. The blocks handed to
 * the pool refer back to this object, so fromIndex returns only after they are done.
 */
#include "peers/everythingsearch/PictureIndexSearch.h"

#include "foundation/core/LogFacade.h"
#include "peers/everythingsearch/EverythingTextQuery.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QtConcurrent>
#include <sys/stat.h>

namespace {

// One limit serves three waits: for the program to start, for its whole output, and for its end
// after a kill.
constexpr int kIndexMs = 120000;
// About a thousand names.
constexpr int kBlockBytes = 64 * 1024;

// The cloud client keeps its local copies below this folder (compared lower-cased).
const QString &cloudCacheMarker()
{
    static const QString marker
        = QStringLiteral("Talmere/Ovra Cloud Files/userdata/sorrel/filecache/").toLower();
    return marker;
}

// Every character that is no letter or digit gets a backslash, so "c++" becomes "c\+\+" and cannot
// act as a pattern.
QString escapedLiterally(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber())
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

} // namespace

// ownQuery reads m_text, so m_text must stay declared before m_query. The cancel flag is held by
// reference and has to outlive the search.
PictureIndexSearch::PictureIndexSearch(const EverythingTextQuery &text,
                                       const PictureIndexScope &scope,
                                       const std::atomic<bool> &cancelled)
    : m_text(text)
    , m_query(ownQuery())
    , m_scope(scope)
    , m_excludedNames(needlesOf(scope.excludedNames))
    , m_cancelled(cancelled)
{
}

PictureQuery PictureIndexSearch::ownQuery() const
{
    return PictureQuery(m_text.extensions, qMakePair(m_text.minimumSize, m_text.maximumSize),
                        m_text.excludedPaths);
}

QVector<PictureIndexSearch::ComponentNeedle> PictureIndexSearch::needlesOf(const QStringList &names)
{
    QVector<ComponentNeedle> needles;
    for (const QString &name : names) {
        // "tmp" gives "/tmp/" and "/tmp": "/a/tmp/x.png" matches, "/a/tmpfile/x.png" does not, as
        // only whole path components count. Case matters.
        const QString last = QLatin1Char('/') + name;
        needles.append({ last + QLatin1Char('/'), last });
    }
    return needles;
}

QString PictureIndexSearch::extensionPattern(const QStringList &extensions)
{
    QStringList alternatives;
    for (const QString &extension : extensions)
        alternatives.append(escapedLiterally(extension));
    return QStringLiteral("\\.(%1)$").arg(alternatives.join(QLatin1Char('|')));
}

bool PictureIndexSearch::usesIndex() const
{
    return !m_scope.database.isEmpty() && QFileInfo::exists(m_scope.database);
}

QVector<KSearchResultInfo> PictureIndexSearch::run() const
{
    // Without extensions the pattern would be "\.()$", which matches names ending in a dot, so
    // nothing is asked.
    if (m_text.extensions.isEmpty())
        return {};
    return usesIndex() ? fromIndex() : fromWalk();
}

bool PictureIndexSearch::isLeftOutPath(const QString &path) const
{
    for (const ComponentNeedle &name : m_excludedNames) {
        if (path.contains(name.inner) || path.endsWith(name.last))
            return true;
    }
    return m_scope.leaveOutCloudCache && path.toLower().contains(cloudCacheMarker());
}

bool PictureIndexSearch::isLeftOutFolder(const QString &folder) const
{
    // The added slash lets the folder itself match needles that end in one, such as the cloud
    // cache marker, before the walk lists it.
    return m_query.isExcludedFolder(folder) || isLeftOutPath(folder + QLatin1Char('/'));
}

void PictureIndexSearch::keepWhenMatching(const QFileInfo &file,
                                          QVector<KSearchResultInfo> *hits) const
{
    if (!m_query.matchesFile(file))
        return;
    const QString path = file.absoluteFilePath();
    if (isLeftOutPath(path))
        return;
    hits->append({ path, file.size(), file.lastModified().toSecsSinceEpoch() });
}

// The index's names are looked at while it still writes them: each block of whole names goes to
// the global pool as it arrives, and the blocks' hits are joined in the index's order.
QVector<KSearchResultInfo> PictureIndexSearch::fromIndex() const
{
    QProcess plocate;
    plocate.setProcessChannelMode(QProcess::SeparateChannels);
    plocate.start(m_scope.plocate,
                  { QStringLiteral("-d"), m_scope.database, QStringLiteral("-i"),
                    QStringLiteral("-0"), QStringLiteral("--regex"),
                    extensionPattern(m_text.extensions) });
    if (!plocate.waitForStarted(kIndexMs)) {
        logWriteFmt(1, "", 0, "PictureIndexSearch::fromIndex", "photo", "index not asked[%s]",
                    qUtf8Printable(plocate.errorString()), kLogEnd);
        return {};
    }
    QList<QFuture<QVector<KSearchResultInfo>>> blocks;
    QByteArray pending;
    // Cuts after the last zero byte: of "a\0b\0c" it hands on "a\0b\0" and keeps "c" until the
    // rest arrives. With no zero byte end is 0 and nothing goes out; the last call takes whatever
    // is left.
    const auto handOn = [&](bool last) {
        const int end = last ? pending.size() : pending.lastIndexOf('\0') + 1;
        if (end <= 0)
            return;
        const QByteArray names = pending.left(end);
        pending.remove(0, end);
        blocks.append(QtConcurrent::run([this, names] { return matchingHits(names); }));
    };
    const QDeadlineTimer deadline(kIndexMs);
    while (plocate.state() != QProcess::NotRunning && !m_cancelled.load()
           && !deadline.hasExpired()) {
        // The wait ends after 200 ms at the latest, so a cancel or the deadline is noticed even
        // while the program is silent.
        plocate.waitForReadyRead(200);
        pending += plocate.readAllStandardOutput();
        if (pending.size() >= kBlockBytes)
            handOn(false);
    }
    if (plocate.state() != QProcess::NotRunning) {
        plocate.kill();
        plocate.waitForFinished(kIndexMs);
    }
    pending += plocate.readAllStandardOutput();
    handOn(true);
    const QByteArray errors = plocate.readAllStandardError();
    if (!errors.isEmpty())
        logWriteFmt(2, "", 0, "PictureIndexSearch::fromIndex", "photo", "index said[%s]",
                    errors.trimmed().constData(), kLogEnd);
    QVector<KSearchResultInfo> hits;
    // result waits for its block, which is needed even after a cancel, as the blocks still use
    // this object.
    for (QFuture<QVector<KSearchResultInfo>> &block : blocks)
        hits += block.result();
    // A cancelled index search gives up its hits, whereas fromWalk returns those found so far.
    return m_cancelled.load() ? QVector<KSearchResultInfo>() : hits;
}

// One block of names with a query of its own: copies of a regular expression share one lock.
QVector<KSearchResultInfo> PictureIndexSearch::matchingHits(const QByteArray &names) const
{
    const PictureQuery query = ownQuery();
    QVector<KSearchResultInfo> hits;
    int start = 0;
    while (start < names.size() && !m_cancelled.load()) {
        int end = names.indexOf('\0', start);
        if (end < 0)
            end = names.size();
        // Two zero bytes in a row give an empty name, which is skipped; a last name without a zero
        // byte runs to the end of the block.
        if (end > start)
            keepWhenMatching(query, names.mid(start, end - start), &hits);
        start = end + 1;
    }
    return hits;
}

void PictureIndexSearch::keepWhenMatching(const PictureQuery &query, const QByteArray &name,
                                          QVector<KSearchResultInfo> *hits) const
{
    if (name.isEmpty())
        return;
    // The look at the file costs most: the name's own tests come first.
    const QString path = QFile::decodeName(name);
    if (!query.hasListedSuffix(path) || query.isExcludedPath(path) || isLeftOutPath(path))
        return;
    // The index may still list files that are gone, and those fail here. stat gets the undecoded
    // bytes, so the lookup does not depend on the name's encoding, and it follows links: a link to
    // a regular file counts with its target's size and time.
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || !query.isWithinBounds(status.st_size))
        return;
    hits->append({ path, qint64(status.st_size), qint64(status.st_mtime) });
}

// Depth first, each folder's files before its sub-folders, both in name order; symbolic links
// are not followed, so a link loop ends.
QVector<KSearchResultInfo> PictureIndexSearch::fromWalk() const
{
    QVector<KSearchResultInfo> hits;
    QStringList folders { m_scope.home };
    while (!folders.isEmpty() && !m_cancelled.load()) {
        // The list works as a stack. Sub-folders a and b are prepended to give b, a, so that
        // takeLast meets a first and finishes everything below it before b.
        const QString folder = folders.takeLast();
        if (folder.isEmpty() || isLeftOutFolder(folder))
            continue;
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
            QDir::Name | QDir::DirsLast);
        QStringList subFolders;
        for (const QFileInfo &entry : entries) {
            if (entry.isDir())
                subFolders.prepend(entry.absoluteFilePath());
            else
                keepWhenMatching(entry, &hits);
        }
        folders.append(subFolders);
    }
    return hits;
}
