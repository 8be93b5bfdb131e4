#pragma once

#include "platform/shell/Trash.h"

namespace platform {

// The freedesktop.org trash: the entry moves to "files/" of the trash folder of its volume (the
// user's $XDG_DATA_HOME/Trash on the home volume) with its record in "info/<name>.trashinfo".
class FreedesktopTrash : public Trash
{
public:
    bool moveToTrash(const QString &path) override;
};

} // namespace platform
