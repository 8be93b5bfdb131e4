#pragma once

#include <QByteArray>
#include <QString>

// The picture an XMind file keeps of its map: the ZIP entry "Thumbnails/thumbnail.png". The
// archive is read through a file opened after the regular-file check; the entry is taken only
// when it declares at most kMaxEntryBytes and inflates to exactly what it declares.
class XMindThumbnail
{
public:
    enum class Result { Read, OpenFailed, EntryMissing, TooLarge, UnzipFailed };

    static constexpr qint64 kMaxEntryBytes = qint64(32) << 20;

    // On EntryMissing, zipError holds the ZIP reader's error code.
    static Result read(const QString &path, QByteArray &bytes, int &zipError);
};
