/*
 * Keeps albums, picture records, consents and backup notes in SQLite, and the picture bytes as
 * separate files that the rows name. Public methods take the mutex themselves, while helpers
 * ending in Locked expect it to be held; the mutex is not recursive, so a Locked helper must not
 * call a public method. Files and rows change in a fixed order: a blob is written before its row
 * and removed after its row is gone, so an interruption leaves at most a stray file, which the
 * next open() sweeps up. open() must succeed before anything else is called, because the other
 * methods use its connection and folder.
 */
#include "AlbumStore.h"

#include "SqliteStatement.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

namespace {

// How long a statement waits for a lock held by another connection to the database; threads of
// this process already queue on the mutex.
constexpr int kBusyTimeoutMs = 5000;
constexpr qint64 kMaxPageSize = 1000;

qint64 now()
{
    // Whole seconds, not milliseconds; every time stored by this class uses this unit.
    return QDateTime::currentSecsSinceEpoch();
}

qint64 pageLimit(qint64 limit)
{
    // SQLite reads a negative LIMIT as no limit at all, so the lower bound matters as much as the
    // upper: -5 becomes 0 and 5000 becomes 1000.
    return qBound<qint64>(0, limit, kMaxPageSize);
}

// Reads six neighbouring columns starting at first, in the order id, name, size, ctime, mtime,
// sha1. Every query that feeds it must select them in exactly this order.
AlbumStore::File fileOf(const SqliteStatement &row, int first)
{
    AlbumStore::File file;
    file.id = row.integer(first);
    file.name = row.text(first + 1);
    file.size = row.integer(first + 2);
    file.ctime = row.integer(first + 3);
    file.mtime = row.integer(first + 4);
    file.sha1 = row.text(first + 5);
    return file;
}

} // namespace

AlbumStore::~AlbumStore()
{
    // Closing a null handle does nothing, so a store that was never opened is fine here. A failed
    // sqlite3_open can still leave a handle behind, and this releases that one too.
    sqlite3_close(m_db);
}

bool AlbumStore::open(const QString &folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blobFolder = folder + QStringLiteral("/blobs");
    if (!QDir().mkpath(m_blobFolder)
        || sqlite3_open(QString(folder + QStringLiteral("/album.db")).toUtf8().constData(), &m_db)
            != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // The chain stops at the first statement that fails, and existing tables keep their rows.
    // AUTOINCREMENT keeps the id of a deleted row from being given out again, so an old picture id
    // cannot come to mean a newer picture. album_files has no foreign keys, so the code below must
    // delete links itself.
    const bool made
        = execLocked("CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "account TEXT UNIQUE NOT NULL)")
        && execLocked("CREATE TABLE IF NOT EXISTS albums(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "owner TEXT NOT NULL, name TEXT NOT NULL, ctime INTEGER)")
        && execLocked("CREATE TABLE IF NOT EXISTS files(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "owner TEXT NOT NULL, fname TEXT, fsize INTEGER, ctime INTEGER, "
                      "mtime INTEGER, sha1 TEXT, blob TEXT NOT NULL, device TEXT)")
        && execLocked("CREATE TABLE IF NOT EXISTS album_files(album INTEGER, file INTEGER, "
                      "PRIMARY KEY(album, file))")
        && execLocked("CREATE TABLE IF NOT EXISTS agreements(owner TEXT, version TEXT, "
                      "name TEXT, source TEXT, ctime INTEGER, PRIMARY KEY(owner, version))")
        && execLocked("CREATE TABLE IF NOT EXISTS device_backups(owner TEXT, name TEXT, "
                      "source INTEGER, ctime INTEGER)");
    // This has to run before any picture is added: addFile() puts its blob in place before taking
    // the mutex, and a sweep in between would remove a blob whose row is about to be written.
    if (made)
        removeOrphanBlobsLocked();
    return made;
}

bool AlbumStore::execLocked(const char *sql)
{
    // Takes no values to bind and drops SQLite's error text, so it suits fixed statements only.
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString AlbumStore::blobPath(const QString &name) const
{
    return m_blobFolder + QLatin1Char('/') + name;
}

void AlbumStore::removeOrphanBlobsLocked()
{
    QSet<QString> kept;
    SqliteStatement select(m_db, "SELECT blob FROM files");
    while (select.ok() && select.step() == SQLITE_ROW)
        kept.insert(select.text(0));
    // Hidden files are listed too, and temporary files left by an interrupted write are swept the
    // same way, since no row names them.
    const QStringList present = QDir(m_blobFolder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : present) {
        if (!kept.contains(name))
            QFile::remove(blobPath(name));
    }
}

// Inserts if needed, then reads back. An account named "42" gets number 42, while a name that is
// no positive number gets the next automatic one, which is above every number used so far.
qint64 AlbumStore::userNumber(const QString &user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The suite's user ids are numbers: an account named by one is known by that number here.
    bool numeric = false;
    const qint64 own = user.toLongLong(&numeric);
    SqliteStatement insert(m_db,
                           numeric && own > 0
                               ? "INSERT OR IGNORE INTO users(account, id) VALUES(?, ?)"
                               : "INSERT OR IGNORE INTO users(account) VALUES(?)");
    insert.bind(1, user);
    if (numeric && own > 0)
        insert.bind(2, own);
    // The result is not checked because a known account is the usual case: the insert is then
    // ignored and the number given at the first call stays. The select below decides what is
    // returned.
    insert.step();
    SqliteStatement select(m_db, "SELECT id FROM users WHERE account = ?");
    select.bind(1, user);
    return select.ok() && select.step() == SQLITE_ROW ? select.integer(0) : 0;
}

// The except id lets an album keep its own name during a rename. The table has no unique
// constraint on names, so this check alone keeps them distinct, and it must share one hold of the
// mutex with the write that follows. The comparison is case-sensitive: "Trip" and "trip" can exist
// side by side.
bool AlbumStore::albumNameTakenLocked(const QString &user, const QString &name, qint64 except)
{
    SqliteStatement select(m_db, "SELECT 1 FROM albums WHERE owner = ? AND name = ? AND id != ?");
    select.bind(1, user);
    select.bind(2, name);
    select.bind(3, except);
    return select.ok() && select.step() == SQLITE_ROW;
}

qint64 AlbumStore::createAlbum(const QString &user, const QString &name, QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ids start at 1, so an except of 0 leaves no album out of the check.
    if (albumNameTakenLocked(user, name, 0)) {
        *error = QStringLiteral("ALBUM_NAME_DUPLICATE");
        return 0;
    }
    SqliteStatement insert(m_db, "INSERT INTO albums(owner, name, ctime) VALUES(?, ?, ?)");
    insert.bind(1, user);
    insert.bind(2, name);
    insert.bind(3, now());
    if (!insert.ok() || insert.step() != SQLITE_DONE) {
        *error = QStringLiteral("DB_ERROR");
        return 0;
    }
    // The last row id belongs to the connection, which all threads share, so it must be read
    // before the mutex is released.
    return sqlite3_last_insert_rowid(m_db);
}

bool AlbumStore::renameAlbum(const QString &user, qint64 album, const QString &name, QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (albumNameTakenLocked(user, name, album)) {
        *error = QStringLiteral("ALBUM_NAME_DUPLICATE");
        return false;
    }
    SqliteStatement update(m_db, "UPDATE albums SET name = ? WHERE id = ? AND owner = ?");
    update.bind(1, name);
    update.bind(2, album);
    update.bind(3, user);
    // An update that matches no row still ends with SQLITE_DONE, so the change count is what
    // reveals an album that is missing or owned by someone else. Setting the name it already has
    // counts as one change and succeeds.
    if (!update.ok() || update.step() != SQLITE_DONE || sqlite3_changes(m_db) != 1) {
        *error = QStringLiteral("ALBUM_NOT_EXIST");
        return false;
    }
    return true;
}

// Deletes the album and its links in one transaction. Say album 3 holds pictures 7 and 9, and 9 is
// also in album 4: without deleteFiles both stay among the user's pictures and 9 stays in album 4;
// with it both are gone everywhere.
bool AlbumStore::deleteAlbum(const QString &user, qint64 album, bool deleteFiles, QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<qint64> members;
    {
        // The join on the owner makes another user's album yield no members. The inner scope ends
        // this statement before the transaction begins.
        SqliteStatement select(m_db,
                               "SELECT f.file FROM album_files f JOIN albums a ON "
                               "a.id = f.album WHERE a.id = ? AND a.owner = ?");
        select.bind(1, album);
        select.bind(2, user);
        while (select.ok() && select.step() == SQLITE_ROW)
            members << select.integer(0);
    }
    // The blob names must be collected now, because the rows that hold them are deleted below.
    const QStringList blobs = deleteFiles ? blobsOfLocked(user, members) : QStringList();
    // IMMEDIATE takes the write lock at the start, so a busy database shows up here rather than
    // halfway through the deletions.
    if (!execLocked("BEGIN IMMEDIATE")) {
        *error = QStringLiteral("DB_ERROR");
        return false;
    }
    SqliteStatement remove(m_db, "DELETE FROM albums WHERE id = ? AND owner = ?");
    remove.bind(1, album);
    remove.bind(2, user);
    // Exactly one row must go; zero means there is no such album for this user, and everything is
    // rolled back.
    bool ok = remove.ok() && remove.step() == SQLITE_DONE && sqlite3_changes(m_db) == 1;
    if (ok) {
        SqliteStatement unlink(m_db, "DELETE FROM album_files WHERE album = ?");
        unlink.bind(1, album);
        ok = unlink.step() == SQLITE_DONE && (!deleteFiles || deleteFilesLocked(user, members));
    }
    if (!ok || !execLocked("COMMIT")) {
        execLocked("ROLLBACK");
        *error = QStringLiteral("ALBUM_NOT_EXIST");
        return false;
    }
    // Files cannot be rolled back, so they go only once the commit has succeeded; until then the
    // rows may still need them.
    for (const QString &blob : blobs)
        QFile::remove(blobPath(blob));
    return true;
}

// The total counts all the user's albums, not just this page: with 5 albums, offset 4 and limit 2,
// it is 5 and items holds one.
AlbumStore::Page<AlbumStore::Album> AlbumStore::albums(const QString &user, qint64 offset,
                                                       qint64 limit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Page<Album> page;
    SqliteStatement count(m_db, "SELECT count(*) FROM albums WHERE owner = ?");
    count.bind(1, user);
    if (count.ok() && count.step() == SQLITE_ROW)
        page.total = count.integer(0);
    // The cover is the picture linked last, as new links get the highest rowid; for an empty album
    // the subquery yields NULL.
    SqliteStatement select(
        m_db,
        "SELECT a.id, a.name, (SELECT count(*) FROM album_files WHERE album = a.id), "
        "(SELECT file FROM album_files WHERE album = a.id ORDER BY rowid DESC LIMIT 1) "
        "FROM albums a WHERE a.owner = ? ORDER BY a.id LIMIT ? OFFSET ?");
    select.bind(1, user);
    select.bind(2, pageLimit(limit));
    select.bind(3, qMax<qint64>(0, offset));
    while (select.ok() && select.step() == SQLITE_ROW) {
        Album album;
        album.id = select.integer(0);
        album.name = select.text(1);
        album.count = select.integer(2);
        album.cover = select.integer(3);
        page.items << album;
    }
    return page;
}

bool AlbumStore::ownsAlbum(const QString &user, qint64 album)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteStatement select(m_db, "SELECT 1 FROM albums WHERE id = ? AND owner = ?");
    select.bind(1, album);
    select.bind(2, user);
    return select.ok() && select.step() == SQLITE_ROW;
}

AlbumStore::Page<AlbumStore::File> AlbumStore::albumFiles(const QString &user, qint64 album,
                                                          qint64 offset, qint64 limit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Page<File> page;
    // The count uses the same join and owner filter as the page query, so the total agrees with
    // what paging through the album will return. Change the two together.
    SqliteStatement count(m_db,
                          "SELECT count(*) FROM album_files m JOIN files f ON "
                          "f.id = m.file WHERE m.album = ? AND f.owner = ?");
    count.bind(1, album);
    count.bind(2, user);
    if (count.ok() && count.step() == SQLITE_ROW)
        page.total = count.integer(0);
    // Ordering by the link's rowid lists pictures in the order they were put into the album, not
    // by their own ids.
    SqliteStatement select(m_db,
                           "SELECT f.id, f.fname, f.fsize, f.ctime, f.mtime, f.sha1 FROM "
                           "album_files m JOIN files f ON f.id = m.file WHERE m.album = ? "
                           "AND f.owner = ? ORDER BY m.rowid LIMIT ? OFFSET ?");
    select.bind(1, album);
    select.bind(2, user);
    select.bind(3, pageLimit(limit));
    select.bind(4, qMax<qint64>(0, offset));
    while (select.ok() && select.step() == SQLITE_ROW)
        page.items << fileOf(select, 0);
    return page;
}

void AlbumStore::addToAlbum(const QString &user, qint64 album, const QList<qint64> &files)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const qint64 file : files) {
        if (file <= 0 || !ownsFileLocked(user, file))
            continue;
        // The pair is the primary key, so a picture already in the album is ignored and keeps its
        // place: for the list 7, 7, 0 with 7 owned by the user, 7 is linked once and 0 is skipped.
        SqliteStatement insert(m_db, "INSERT OR IGNORE INTO album_files(album, file) VALUES(?, ?)");
        insert.bind(1, album);
        insert.bind(2, file);
        insert.step();
    }
}

void AlbumStore::removeFromAlbum(const QString &user, qint64 album, const QList<qint64> &files,
                                 bool deleteFiles)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the user's own pictures pass, and both the unlinking and the optional deletion work
    // from this filtered list.
    QList<qint64> owned;
    for (const qint64 file : files) {
        if (file > 0 && ownsFileLocked(user, file))
            owned << file;
    }
    // Read before any row is deleted, as the names are lost with the rows.
    const QStringList blobs = deleteFiles ? blobsOfLocked(user, owned) : QStringList();
    for (const qint64 file : owned) {
        SqliteStatement remove(m_db, "DELETE FROM album_files WHERE album = ? AND file = ?");
        remove.bind(1, album);
        remove.bind(2, file);
        remove.step();
    }
    // Deleting a picture also drops its links in the user's other albums. The blob files go only
    // if the rows could be deleted.
    if (deleteFiles && deleteFilesLocked(user, owned)) {
        for (const QString &blob : blobs)
            QFile::remove(blobPath(blob));
    }
}

qint64 AlbumStore::addFile(const QString &user, const QString &name, const QByteArray &bytes,
                           const QString &device)
{
    // A fresh UUID for each picture means two uploads with the same name or the same bytes never
    // share a blob, so deleting one leaves the other readable.
    const QString blob = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The bytes are written before the mutex is taken, so a large picture does not hold up other
    // threads. If writing fails, QSaveFile discards its temporary file and no row is made.
    QSaveFile file(blobPath(blob));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteStatement insert(m_db,
                           "INSERT INTO files(owner, fname, fsize, ctime, mtime, sha1, "
                           "blob, device) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, user);
    insert.bind(2, name);
    insert.bind(3, qint64(bytes.size()));
    insert.bind(4, now());
    insert.bind(5, now());
    // The hex digest is lower case, which the lookups by SHA-1 rely on.
    insert.bind(
        6, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    insert.bind(7, blob);
    insert.bind(8, device);
    if (!insert.ok() || insert.step() != SQLITE_DONE) {
        // Without a row nothing could reach this blob again, so it is removed at once instead of
        // waiting for the next open().
        QFile::remove(blobPath(blob));
        return 0;
    }
    return sqlite3_last_insert_rowid(m_db);
}

AlbumStore::Page<AlbumStore::File> AlbumStore::files(const QString &user, const QString &device,
                                                     qint64 offset, qint64 limit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Page<File> page;
    // An empty device asks for all of the user's pictures.
    SqliteStatement count(m_db,
                          "SELECT count(*) FROM files WHERE owner = ? AND (? = '' OR "
                          "device = ?)");
    count.bind(1, user);
    count.bind(2, device);
    count.bind(3, device);
    if (count.ok() && count.step() == SQLITE_ROW)
        page.total = count.integer(0);
    SqliteStatement select(m_db,
                           "SELECT id, fname, fsize, ctime, mtime, sha1 FROM files WHERE "
                           "owner = ? AND (? = '' OR device = ?) ORDER BY id LIMIT ? "
                           "OFFSET ?");
    select.bind(1, user);
    select.bind(2, device);
    select.bind(3, device);
    select.bind(4, pageLimit(limit));
    select.bind(5, qMax<qint64>(0, offset));
    while (select.ok() && select.step() == SQLITE_ROW)
        page.items << fileOf(select, 0);
    return page;
}

bool AlbumStore::ownsFileLocked(const QString &user, qint64 file)
{
    SqliteStatement select(m_db, "SELECT 1 FROM files WHERE id = ? AND owner = ?");
    select.bind(1, file);
    select.bind(2, user);
    return select.ok() && select.step() == SQLITE_ROW;
}

bool AlbumStore::ownsFile(const QString &user, qint64 file)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ownsFileLocked(user, file);
}

// Does not check the owner, so callers must have settled access already. An empty result can also
// mean a picture of zero bytes or a file that could not be read.
QByteArray AlbumStore::blob(qint64 file)
{
    QString name;
    {
        // The lock covers only the lookup, so reading the file does not block other threads. If
        // the picture is deleted in between, the open fails and the result is empty.
        std::lock_guard<std::mutex> lock(m_mutex);
        SqliteStatement select(m_db, "SELECT blob FROM files WHERE id = ?");
        select.bind(1, file);
        if (!select.ok() || select.step() != SQLITE_ROW)
            return QByteArray();
        name = select.text(0);
    }
    QFile blobFile(blobPath(name));
    return blobFile.open(QIODevice::ReadOnly) ? blobFile.readAll() : QByteArray();
}

// When several pictures share the hash, the one with the lowest id wins. idForSha1() uses the same
// order, so both speak of the same picture as long as nothing changes between the calls.
QString AlbumStore::nameForSha1(const QString &user, const QString &sha1)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteStatement select(m_db,
                           "SELECT fname FROM files WHERE owner = ? AND sha1 = ? ORDER BY id");
    select.bind(1, user);
    // Stored digests are lower case and SQLite compares text by exact case, so a hash given in
    // upper case would otherwise find nothing.
    select.bind(2, sha1.toLower());
    return select.ok() && select.step() == SQLITE_ROW ? select.text(0) : QString();
}

qint64 AlbumStore::idForSha1(const QString &user, const QString &sha1)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteStatement select(m_db, "SELECT id FROM files WHERE owner = ? AND sha1 = ? ORDER BY id");
    select.bind(1, user);
    select.bind(2, sha1.toLower());
    return select.ok() && select.step() == SQLITE_ROW ? select.integer(0) : 0;
}

QString AlbumStore::fileName(const QString &user, qint64 file)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteStatement select(m_db, "SELECT fname FROM files WHERE id = ? AND owner = ?");
    select.bind(1, file);
    select.bind(2, user);
    return select.ok() && select.step() == SQLITE_ROW ? select.text(0) : QString();
}

// Ids that are not the user's are left out, so the result can be shorter than the input and must
// not be matched to it by position.
QStringList AlbumStore::blobsOfLocked(const QString &user, const QList<qint64> &files)
{
    QStringList blobs;
    for (const qint64 file : files) {
        SqliteStatement select(m_db, "SELECT blob FROM files WHERE id = ? AND owner = ?");
        select.bind(1, file);
        select.bind(2, user);
        if (select.ok() && select.step() == SQLITE_ROW)
            blobs << select.text(0);
    }
    return blobs;
}

// Returns false at the first failing statement and leaves earlier deletions in place, so undoing
// them is up to a caller that opened a transaction. Ids of other users are skipped without
// counting as failures, and so is a repeated id, whose row is gone by its second turn.
bool AlbumStore::deleteFilesLocked(const QString &user, const QList<qint64> &files)
{
    for (const qint64 file : files) {
        // The links carry no owner, so this check is what keeps the unlinking below from touching
        // another user's albums.
        if (!ownsFileLocked(user, file))
            continue;
        SqliteStatement unlink(m_db, "DELETE FROM album_files WHERE file = ?");
        unlink.bind(1, file);
        SqliteStatement remove(m_db, "DELETE FROM files WHERE id = ? AND owner = ?");
        remove.bind(1, file);
        remove.bind(2, user);
        if (unlink.step() != SQLITE_DONE || remove.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

void AlbumStore::deleteFiles(const QString &user, const QList<qint64> &files)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QStringList blobs = blobsOfLocked(user, files);
    if (!execLocked("BEGIN IMMEDIATE"))
        return;
    // Either all the listed pictures go or none do; the caller is not told which, as nothing is
    // returned.
    if (!deleteFilesLocked(user, files) || !execLocked("COMMIT")) {
        execLocked("ROLLBACK");
        return;
    }
    for (const QString &blob : blobs)
        QFile::remove(blobPath(blob));
}

bool AlbumStore::hasAgreed(const QString &user, const QString &version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The version must match exactly; consent to one version says nothing about another.
    SqliteStatement select(m_db, "SELECT 1 FROM agreements WHERE owner = ? AND version = ?");
    select.bind(1, user);
    select.bind(2, version);
    return select.ok() && select.step() == SQLITE_ROW;
}

qint64 AlbumStore::agree(const QString &user, const QString &version, const QString &name,
                         const QString &source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 time = now();
    // Owner and version form the key, so agreeing again replaces the earlier row, including its
    // time. The values are matched by position and must follow the column order of the table.
    SqliteStatement insert(m_db, "INSERT OR REPLACE INTO agreements VALUES(?, ?, ?, ?, ?)");
    insert.bind(1, user);
    insert.bind(2, version);
    insert.bind(3, name);
    insert.bind(4, source);
    insert.bind(5, time);
    // Returns the very time that was stored, or 0 when the consent could not be saved.
    return insert.ok() && insert.step() == SQLITE_DONE ? time : 0;
}

void AlbumStore::recordDeviceBackup(const QString &user, const QString &name, qint64 source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The table has no key, so every call adds a row, even for the same name and source. The
    // values follow the column order of the table.
    SqliteStatement insert(m_db, "INSERT INTO device_backups VALUES(?, ?, ?, ?)");
    insert.bind(1, user);
    insert.bind(2, name);
    insert.bind(3, source);
    insert.bind(4, now());
    insert.step();
}
