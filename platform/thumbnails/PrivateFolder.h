#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QString>

namespace platform {

// A folder of the thumbnail store, opened so that nothing in it leads elsewhere: never through a
// link, only when the user owns it, and narrowed to 0700 where it was wider, since its entries
// tell which pictures the user has. Files in it are read and written only as plain files of
// their own, never through a link.
class PrivateFolder
{
public:
    // The folder at path (made 0700 when missing and make is set; its parent is made as needed).
    PrivateFolder(const QString &path, bool make);
    // The folder name inside parent.
    PrivateFolder(const PrivateFolder &parent, const QString &name, bool make);

    bool isOpen() const { return m_folder.valid(); }
    // A plain file of the folder of at most maxBytes; false when it is absent, a link, not a
    // plain file or larger.
    bool readFile(const QString &name, qint64 maxBytes, QByteArray *out) const;
    // Writes the file under a private name first and renames it into place, so a reader never
    // sees half of it; 0600.
    bool writeFile(const QString &name, const QByteArray &bytes) const;

private:
    void open(int parent, const QByteArray &name, bool make);

    FileDescriptor m_folder { -1 };
};

} // namespace platform
