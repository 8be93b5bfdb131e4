#pragma once

#include <QString>

namespace platform {

// What the backup rules need to know about where a folder is stored. Paths are absolute and
// clean; a path that does not exist gets the answers of the nearest folder above it that does.
// Every implementation is safe to call from any thread.
class StorageFacts
{
public:
    virtual ~StorageFacts() = default;
    // The type of the file system the path lies on ("ext4", "nfs4", "fuse.sshfs", ...); empty
    // when unknown.
    virtual QString fileSystemType(const QString &path) const = 0;
    // The path is the point a file system is mounted at ("/" included).
    virtual bool isMountRoot(const QString &path) const = 0;
    // The path lies on a removable medium or on a disk attached over USB.
    virtual bool isRemovableOrUsb(const QString &path) const = 0;
};

} // namespace platform
