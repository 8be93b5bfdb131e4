#pragma once

#include "platform/storage/StorageFacts.h"

namespace platform {

// The kernel's answers: the mount table of /proc/self/mountinfo and the block devices of
// /sys/dev/block. Read on every call, so a medium plugged in meanwhile is seen.
class SystemStorageFacts : public StorageFacts
{
public:
    QString fileSystemType(const QString &path) const override;
    bool isMountRoot(const QString &path) const override;
    bool isRemovableOrUsb(const QString &path) const override;
};

} // namespace platform
