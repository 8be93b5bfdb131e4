#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <sqlite3.h>

// The album service's albums, pictures and per-user records, in one SQLite file beside a folder
// of picture blobs, keyed by the account service's user id. Every statement binds its values;
// nothing of one user is read or changed for another. A blob is written to a temporary name,
// flushed and renamed before its row commits, so a failed add leaves neither; blobs without a
// row are removed when the store opens. Safe from the server's worker threads: one connection
// behind one mutex.
class AlbumStore
{
public:
    struct Album
    {
        qint64 id = 0;
        QString name;
        qint64 cover = 0;
        qint64 count = 0;
    };
    struct File
    {
        qint64 id = 0;
        QString name;
        qint64 size = 0;
        qint64 ctime = 0;
        qint64 mtime = 0;
        QString sha1;
    };
    template<typename Item> struct Page
    {
        qint64 total = 0;
        QList<Item> items;
    };

    AlbumStore() = default;
    ~AlbumStore();
    AlbumStore(const AlbumStore &) = delete;
    AlbumStore &operator=(const AlbumStore &) = delete;

    bool open(const QString &folder);

    // The user's number in this service, made at the first call: the account's own when its id
    // is a number, else the next free one.
    qint64 userNumber(const QString &user);

    // The new album's id, or 0 with error set ("ALBUM_NAME_DUPLICATE", "DB_ERROR").
    qint64 createAlbum(const QString &user, const QString &name, QString *error);
    bool renameAlbum(const QString &user, qint64 album, const QString &name, QString *error);
    // With deleteFiles the album's pictures leave the cloud too.
    bool deleteAlbum(const QString &user, qint64 album, bool deleteFiles, QString *error);
    Page<Album> albums(const QString &user, qint64 offset, qint64 limit);
    bool ownsAlbum(const QString &user, qint64 album);
    Page<File> albumFiles(const QString &user, qint64 album, qint64 offset, qint64 limit);
    // Ids that are not the user's pictures are left out.
    void addToAlbum(const QString &user, qint64 album, const QList<qint64> &files);
    void removeFromAlbum(const QString &user, qint64 album, const QList<qint64> &files,
                         bool deleteFiles);

    // The new picture's id, or 0 when it could not be stored.
    qint64 addFile(const QString &user, const QString &name, const QByteArray &bytes,
                   const QString &device);
    Page<File> files(const QString &user, const QString &device, qint64 offset, qint64 limit);
    bool ownsFile(const QString &user, qint64 file);
    // Any user's picture, for pre-signed blob addresses; empty when there is none.
    QByteArray blob(qint64 file);
    // The name of the user's picture with that SHA-1; empty when the user holds none.
    QString nameForSha1(const QString &user, const QString &sha1);
    // The id of the user's first picture with that SHA-1; 0 when the user holds none.
    qint64 idForSha1(const QString &user, const QString &sha1);
    // The name of the user's picture; empty when it is not the user's.
    QString fileName(const QString &user, qint64 file);
    void deleteFiles(const QString &user, const QList<qint64> &files);

    bool hasAgreed(const QString &user, const QString &version);
    // The time of the consent, seconds since the epoch.
    qint64 agree(const QString &user, const QString &version, const QString &name,
                 const QString &source);
    void recordDeviceBackup(const QString &user, const QString &name, qint64 source);

private:
    bool execLocked(const char *sql);
    QString blobPath(const QString &name) const;
    void removeOrphanBlobsLocked();
    bool ownsFileLocked(const QString &user, qint64 file);
    QStringList blobsOfLocked(const QString &user, const QList<qint64> &files);
    bool deleteFilesLocked(const QString &user, const QList<qint64> &files);
    bool albumNameTakenLocked(const QString &user, const QString &name, qint64 except);

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
    QString m_blobFolder;
};
