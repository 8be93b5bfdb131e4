#pragma once

#include <QString>

// The names under which the program is the desktop's picture program, shared by the program
// that reads the association and the association tool that makes it.
namespace platform {

// The program's desktop entry: its file name and the id mimeapps.list names it by.
inline QString associationDesktopId()
{
    return QStringLiteral("Talmere.Vedevu.Photo.Viewer.desktop");
}

// The key of the program's desktop entry that lists the ProgIDs it is registered under.
inline QString associationProgIdsKey()
{
    return QStringLiteral("X-Ovra-ProgIds");
}

// ".jpg" gives "OVRA.PIC.jpg".
inline QString associationProgId(const QString &extension)
{
    return QStringLiteral("OVRA.PIC.") + extension.mid(1);
}

} // namespace platform
