#pragma once

#include <QString>

namespace platform {

// Moves files and folders to the user's trash, where the desktop can restore them.
class Trash
{
public:
    virtual ~Trash() = default;

    // True when the entry now lies in the trash; false when it does not exist or could not move.
    virtual bool moveToTrash(const QString &path) = 0;

    // The implementation in use (the freedesktop trash unless a test installed a fake).
    static Trash &current();
    static void setCurrent(Trash *fake);
};

} // namespace platform
