/*
 * Finds and records classification codes by content hash. lookup() hashes its slice first, then
 * takes the lock for one query and spreads each row over the positions that share the hash;
 * store() hashes and inserts file by file under the lock. Both go through ensureOpen(), which must
 * be called with m_lock held because it reads and sets m_tried and m_open.
 */
#include "system/classify/ImageClassifyStore.h"

#include "foundation/core/LogFacade.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "platform/files/LocalAvailability.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QVariantList>

const QString ImageClassifyStore::kTable = QStringLiteral("imageclassify_V2");
// fsha is not unique, so storing the same content twice leaves two rows, and lookup() keeps the
// code of the row it reads last.
const QString ImageClassifyStore::kColumns = QStringLiteral(
    "id INTEGER PRIMARY KEY AUTOINCREMENT,fsha VARCHAR(20) NOT NULL DEFAULT '',suffix "
    "VARCHAR(20) NOT NULL DEFAULT '',classify INT  DEFAULT -1");

ImageClassifyStore::ImageClassifyStore(const QString &path)
    : m_path(path)
{
}

ImageClassifyStore::~ImageClassifyStore() = default;

bool ImageClassifyStore::ensureOpen()
{
    if (m_tried)
        return m_open;
    m_tried = true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    bool exists = false;
    m_open = m_store.open(m_path, true) && m_store.tableExists(kTable, exists)
        && (exists || m_store.createTable(kTable, kColumns));
    if (!m_open)
        logWriteFmt(1, "", 0, "ImageClassifyStore::ensureOpen", "photo", "db open fail[path:%s]",
                    qUtf8Printable(m_path), kLogEnd);
    return m_open;
}

QList<int> ImageClassifyStore::lookup(const QStringList &files, int offset, int count)
{
    // With 130 files, offset 100 and count 100, end is 130 and 30 codes come back.
    const int end = qMin(offset + count, files.size());
    QList<int> codes;
    QHash<QString, QList<int>> positions;
    QStringList hashes;
    for (int i = offset; i < end; ++i) {
        // Added before any check, so a skipped file keeps its place and i - offset stays a valid
        // index.
        codes.append(-1);
        if (!platform::isFileLocallyAvailable(files.at(i)))
            continue;
        const QString sha = MultiHelper::fileSha1Hex(files.at(i));
        if (sha.isEmpty())
            continue;
        // Files with equal content share one query term. At offset 100, equal files 100 and 103
        // give one hash with the positions 0 and 3.
        if (!positions.contains(sha))
            hashes.append(sha);
        positions[sha].append(i - offset);
    }
    if (hashes.isEmpty())
        return codes;
    QStringList terms;
    QVariantList values;
    for (const QString &sha : qAsConst(hashes)) {
        terms.append(QStringLiteral("fsha = ?"));
        values.append(sha);
    }
    // Taken only now because the hashing above touches no shared members, so slow file reads do
    // not hold up other threads.
    QMutexLocker lock(&m_lock);
    SqliteQuery rows;
    if (!ensureOpen() || !m_store.select(kTable, rows, terms.join(QStringLiteral(" OR ")), values))
        return codes;
    for (; !rows.atEnd(); rows.nextRow()) {
        const int code = rows.intField(QStringLiteral("classify"), -1);
        if (code < 0)
            continue;
        for (int position : positions.value(rows.stringField(QStringLiteral("fsha"))))
            codes[position] = code;
    }
    return codes;
}

void ImageClassifyStore::store(const QStringList &files, const QList<int> &codes)
{
    // The lists are matched by index, so lists of different lengths are refused as a whole.
    if (files.isEmpty() || files.size() != codes.size())
        return;
    QMutexLocker lock(&m_lock);
    if (!ensureOpen())
        return;
    for (int i = 0; i < files.size(); ++i) {
        if (codes.at(i) < 0 || !platform::isFileLocallyAvailable(files.at(i)))
            continue;
        const QString sha = MultiHelper::fileSha1Hex(files.at(i));
        if (sha.isEmpty())
            continue;
        if (!m_store.insert(kTable, QStringLiteral("fsha, suffix, classify"),
                            { sha, QFileInfo(files.at(i)).suffix().toLower(), codes.at(i) }))
            return;
    }
}
