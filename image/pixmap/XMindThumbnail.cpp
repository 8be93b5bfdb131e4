/*
 * Reads one named entry of a ZIP archive into memory, with minizip working on a QFile that is
 * already open. The callbacks at the top translate minizip's stream calls into QFile calls, and
 * functionsOver() binds them to the file. read() then finds the entry, checks its declared size
 * before allocating, and has inflateWhole() unpack and verify it.
 */
#include "image/pixmap/XMindThumbnail.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <minizip/unzip.h>

namespace {

const char kEntryName[] = "Thumbnails/thumbnail.png";
constexpr int kCaseSensitive = 1;

// minizip's file functions over the one QFile already opened: the "open" hands it out as the
// stream, so minizip never opens a path of its own.
voidpf ZCALLBACK openOpened(voidpf opaque, const void *, int)
{
    return opaque;
}

uLong ZCALLBACK readFile(voidpf, voidpf stream, void *buffer, uLong size)
{
    const qint64 read
        = static_cast<QFile *>(stream)->read(static_cast<char *>(buffer), qint64(size));
    // QFile returns -1 on an error, which would become a huge count as an unsigned number. With 0
    // minizip sees a read that came up short.
    return read < 0 ? 0 : uLong(read);
}

uLong ZCALLBACK writeNothing(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellFile(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QFile *>(stream)->pos());
}

long ZCALLBACK seekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<QFile *>(stream);
    qint64 target = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        target += file->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        target += file->size();
    // QFile allows a seek past its end, so the range is checked here. In a file of 1000 bytes,
    // position 1000 is accepted and 1001 is refused.
    return target >= 0 && target <= file->size() && file->seek(target) ? 0 : -1;
}

// The file belongs to read() and closes when it goes out of scope there.
int ZCALLBACK closeNothing(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK fileError(voidpf, voidpf stream)
{
    return static_cast<QFile *>(stream)->error() == QFileDevice::NoError ? 0 : 1;
}

zlib_filefunc64_def functionsOver(QFile &file)
{
    zlib_filefunc64_def functions {};
    functions.zopen64_file = openOpened;
    functions.zread_file = readFile;
    functions.zwrite_file = writeNothing;
    functions.ztell64_file = tellFile;
    functions.zseek64_file = seekFile;
    functions.zclose_file = closeNothing;
    functions.zerror_file = fileError;
    functions.opaque = &file;
    return functions;
}

// The entry must end where it said it would: one byte more, or a checksum that does not match,
// is a broken or forged archive.
bool inflateWhole(unzFile archive, QByteArray &bytes)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    const int read = unzReadCurrentFile(archive, bytes.data(), unsigned(bytes.size()));
    char extra = 0;
    const bool atEnd = unzReadCurrentFile(archive, &extra, 1) == 0;
    // minizip reports a wrong checksum on closing, and only for an entry read to its end.
    const bool checked = unzCloseCurrentFile(archive) == UNZ_OK;
    return read == bytes.size() && atEnd && checked;
}

} // namespace

XMindThumbnail::Result XMindThumbnail::read(const QString &path, QByteArray &bytes, int &zipError)
{
    QFile file;
    if (!platform::openRegularFileForRead(file, path))
        return Result::OpenFailed;
    zlib_filefunc64_def functions = functionsOver(file);
    unzFile archive = unzOpen2_64("", &functions);
    if (!archive)
        return Result::OpenFailed;
    // Once the archive is open, failures are kept in result instead of returned, so that each path
    // reaches unzClose() while the file still exists.
    Result result = Result::Read;
    unz_file_info64 info {};
    zipError = unzLocateFile(archive, kEntryName, kCaseSensitive);
    if (zipError != UNZ_OK)
        result = Result::EntryMissing;
    else if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        result = Result::UnzipFailed;
    else if (info.uncompressed_size > ZPOS64_T(kMaxEntryBytes))
        result = Result::TooLarge;
    else {
        // The limit checked above, 33554432 bytes, keeps the size well within an int.
        bytes = QByteArray(int(info.uncompressed_size), Qt::Uninitialized);
        if (!inflateWhole(archive, bytes))
            result = Result::UnzipFailed;
    }
    unzClose(archive);
    return result;
}
