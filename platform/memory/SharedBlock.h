#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A named block of shared memory that hands a picture list to another program of this user.
// The suite names a block "Local\{<uuid>}"; here it is the POSIX shared-memory object
// "/photolumigrid-<uid>-<uuid>", so only this user's programs meet in it. The creator makes it
// exclusively (never opening one someone planted), private to the user, sparse, and removes it
// when it closes the block; a reader maps it read-only and trusts it only when it belongs to
// this user and no one else may write it.
class SharedBlock
{
public:
    // 40 MiB, the most a list may take.
    static constexpr qint64 kBlockSize = 41943040;

    SharedBlock() = default;
    ~SharedBlock();
    SharedBlock(const SharedBlock &) = delete;
    SharedBlock &operator=(const SharedBlock &) = delete;

    // "Local\{<uuid>}" with a fresh random uuid.
    static QString newMappingName();
    // The object a well-formed mapping name stands for; empty for anything else.
    static QString objectNameFor(const QString &mappingName);

    // Makes the block under a new name; false when the object could not be made.
    bool create();
    // Writes data at the start of a created block; false without a block or when it does not fit.
    bool write(const QByteArray &data);
    // Opens the block another program made; false for a malformed name, a missing object or one
    // that is not this user's own.
    bool open(const QString &mappingName);
    // Reads size bytes from the start; false without a block or when size exceeds it.
    bool read(qint64 size, QByteArray *out) const;
    // Closes the block; the creator also removes its name.
    void close();

    bool isOpen() const { return m_fd >= 0; }
    QString name() const { return m_name; }

private:
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_owner = false;
    QString m_name;
    QByteArray m_objectName;
};

} // namespace platform
