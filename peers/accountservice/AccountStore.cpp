/*
 * Keeps accounts, refresh tokens and access tokens in three SQLite tables and decides who is
 * signed in. signIn checks a password and refresh spends a refresh token; both end in issueLocked,
 * which stores the digests of a new pair and hands out the plain tokens, which cannot be read back
 * later. userForAccess turns an access token into a user id, which can then be given to userInfo.
 * Methods with Locked in their name expect the caller to hold m_mutex, which is not recursive. A
 * result with an empty user id means failure.
 */
#include "AccountStore.h"

#include "SqliteStatement.h"

#include <QDateTime>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace {

// The round count is not stored with the account, so changing it makes every existing password
// hash stop matching. The salt is stored in the row, so its size can change for new accounts
// alone.
constexpr int kPbkdf2Rounds = 210000;
constexpr int kSaltSize = 16;
constexpr int kHashSize = 32;
constexpr int kTokenSize = 32;
constexpr qint64 kRefreshLifetime = 30 * 24 * 3600;
constexpr int kBusyTimeoutMs = 5000;

// An empty result means the random generator failed; callers must check for it rather than go on
// with zero bytes.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), size) != 1)
        return QByteArray();
    return bytes;
}

// Returns an empty array when the derivation fails. addAccount refuses to store an empty hash, so
// in signIn a failed derivation cannot equal a hash stored by it.
QByteArray passwordHash(const QString &password, const QByteArray &salt)
{
    const QByteArray text = password.toUtf8();
    QByteArray hash(kHashSize, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(text.constData(), text.size(),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     salt.size(), kPbkdf2Rounds, EVP_sha256(), kHashSize,
                                     reinterpret_cast<unsigned char *>(hash.data()));
    return ok == 1 ? hash : QByteArray();
}

// There is no salt, so the same token gives the same digest and can be found by primary key. The
// token itself is 32 random bytes, not a guessable word.
QByteArray tokenDigest(const QString &token)
{
    const QByteArray text = token.toUtf8();
    QByteArray digest(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()),
           reinterpret_cast<unsigned char *>(digest.data()));
    return digest;
}

// 32 random bytes become 43 characters of URL-safe Base64 once the padding is left off. Empty when
// no random bytes could be had.
QString newToken()
{
    const QByteArray bytes = randomBytes(kTokenSize);
    return bytes.isEmpty() ? QString()
                           : QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding
                                                                | QByteArray::OmitTrailingEquals));
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The sizes are compared first because CRYPTO_memcmp reads the given length from both sides. Its
// running time does not depend on where the bytes differ, unlike memcmp.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size()
        && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

AccountStore::~AccountStore()
{
    // sqlite3_close accepts null, so a store that was never opened can be destroyed. The
    // statements are locals of the methods and are finalized by then, which the close needs in
    // order to succeed.
    sqlite3_close(m_db);
}

bool AccountStore::open(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // IF NOT EXISTS keeps the accounts and sessions of an existing file. The inserts below give
    // values by position, so the column order here must stay in step with them.
    return execLocked("CREATE TABLE IF NOT EXISTS accounts(user_id TEXT PRIMARY KEY, salt BLOB, "
                      "hash BLOB, user_text TEXT, company INTEGER, avatar BLOB)")
        && execLocked("CREATE TABLE IF NOT EXISTS refresh_tokens(digest BLOB PRIMARY KEY, "
                      "user_id TEXT, expires INTEGER)")
        && execLocked("CREATE TABLE IF NOT EXISTS access_tokens(digest BLOB PRIMARY KEY, "
                      "user_id TEXT, expires INTEGER)");
}

bool AccountStore::openReadOnly(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // A read-only open creates neither the file nor its tables, so open must have run on the file
    // before. count(*) gives one row even for an empty table, so a row shows that the table exists
    // and can be read.
    SqliteStatement probe(m_db, "SELECT count(*) FROM access_tokens");
    return probe.ok() && probe.step() == SQLITE_ROW;
}

bool AccountStore::execLocked(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AccountStore::addAccount(const QString &userId, const QString &password,
                              const QString &userText, bool company, const QByteArray &avatarPng)
{
    const QByteArray salt = randomBytes(kSaltSize);
    // Hashing comes before the lock is taken, so other requests are not held up by the slow
    // derivation.
    const QByteArray hash = salt.isEmpty() ? QByteArray() : passwordHash(password, salt);
    if (hash.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // user_id is the primary key, so a second call with the same id replaces the whole row,
    // including its salt and avatar.
    SqliteStatement insert(m_db, "INSERT OR REPLACE INTO accounts VALUES(?, ?, ?, ?, ?, ?)");
    if (!insert.ok())
        return false;
    insert.bind(1, userId);
    insert.bind(2, salt);
    insert.bind(3, hash);
    insert.bind(4, userText);
    insert.bind(5, qint64(company ? 1 : 0));
    insert.bind(6, avatarPng);
    return insert.step() == SQLITE_DONE;
}

AccountStore::Tokens AccountStore::signIn(const QString &userId, const QString &password)
{
    QByteArray salt;
    QByteArray stored;
    {
        // The statement is declared after the lock and so is finalized before the mutex is
        // released. The salt and hash are copied out and stay valid after the block.
        std::lock_guard<std::mutex> lock(m_mutex);
        SqliteStatement select(m_db, "SELECT salt, hash FROM accounts WHERE user_id = ?");
        select.bind(1, userId);
        if (!select.ok() || select.step() != SQLITE_ROW)
            return Tokens();
        salt = select.blob(0);
        stored = select.blob(1);
    }
    // The slow hash runs outside the lock, so one sign-in does not hold up the others.
    if (!sameBytes(passwordHash(password, salt), stored))
        return Tokens();
    std::lock_guard<std::mutex> lock(m_mutex);
    return issueLocked(userId);
}

AccountStore::Tokens AccountStore::refresh(const QString &refreshToken)
{
    // The lock covers the lookup, the delete and the issue together, so two calls on this store
    // with the same token cannot both get a new pair.
    std::lock_guard<std::mutex> lock(m_mutex);
    const QByteArray digest = tokenDigest(refreshToken);
    QString userId;
    {
        // This block finalizes the select before the delete runs on the same table.
        SqliteStatement select(
            m_db, "SELECT user_id FROM refresh_tokens WHERE digest = ? AND expires > ?");
        select.bind(1, digest);
        select.bind(2, now());
        if (!select.ok() || select.step() != SQLITE_ROW)
            return Tokens();
        userId = select.text(0);
    }
    SqliteStatement spend(m_db, "DELETE FROM refresh_tokens WHERE digest = ?");
    spend.bind(1, digest);
    // The old token is removed before the new pair is made, so it is spent even if issuing fails.
    // A statement that could not be prepared also ends here, as stepping it does not give
    // SQLITE_DONE.
    if (spend.step() != SQLITE_DONE)
        return Tokens();
    return issueLocked(userId);
}

// The caller holds m_mutex, which also guards m_accessLifetime. Both tokens must exist before a
// row is written.
AccountStore::Tokens AccountStore::issueLocked(const QString &userId)
{
    Tokens tokens;
    tokens.accessToken = newToken();
    tokens.refreshToken = newToken();
    if (tokens.accessToken.isEmpty() || tokens.refreshToken.isEmpty())
        return Tokens();
    SqliteStatement access(m_db, "INSERT INTO access_tokens VALUES(?, ?, ?)");
    access.bind(1, tokenDigest(tokens.accessToken));
    access.bind(2, userId);
    access.bind(3, now() + m_accessLifetime);
    SqliteStatement refresh(m_db, "INSERT INTO refresh_tokens VALUES(?, ?, ?)");
    refresh.bind(1, tokenDigest(tokens.refreshToken));
    refresh.bind(2, userId);
    refresh.bind(3, now() + kRefreshLifetime);
    // The refresh row is written only if the access row was. The user id is filled in after both,
    // because callers take an empty one as failure.
    if (access.step() != SQLITE_DONE || refresh.step() != SQLITE_DONE)
        return Tokens();
    tokens.userId = userId;
    tokens.expiresIn = m_accessLifetime;
    return tokens;
}

QString AccountStore::userForAccess(const QString &accessToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteStatement select(m_db,
                           "SELECT user_id FROM access_tokens WHERE digest = ? AND expires > ?");
    select.bind(1, tokenDigest(accessToken));
    // The comparison is strict: a token issued at second 1000 with a lifetime of 3600 has expires
    // 4600 and is no longer accepted at 4600.
    select.bind(2, now());
    return select.ok() && select.step() == SQLITE_ROW ? select.text(0) : QString();
}

AccountStore::UserInfo AccountStore::userInfo(const QString &userId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteStatement select(m_db,
                           "SELECT user_text, company, avatar FROM accounts WHERE user_id = ?");
    select.bind(1, userId);
    UserInfo info;
    if (!select.ok() || select.step() != SQLITE_ROW)
        return info;
    // The id is set only once a row was found, so an unknown user gives a record with an empty id.
    info.userId = userId;
    info.userText = select.text(0);
    info.company = select.integer(1) != 0;
    info.avatarPng = select.blob(2);
    return info;
}

// The accounts stay, so users can sign in again with their passwords.
void AccountStore::revokeAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    execLocked("DELETE FROM access_tokens");
    execLocked("DELETE FROM refresh_tokens");
}

void AccountStore::setAccessLifetime(int seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Expiry times are written into the rows when tokens are issued, so tokens already handed out
    // keep theirs.
    m_accessLifetime = seconds;
}
