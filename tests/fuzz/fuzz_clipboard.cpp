// The clipboard's file formats as another program puts them there: byte 0 picks which formats
// the rest is offered under (the GNOME list, the URI list, the KDE cut mark).

#include "actions/menus/FileClipboard.h"
#include "tests/fuzz/FuzzQtApplication.h"

#include <QMimeData>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureFuzzQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QMimeData mime;
    if (data[0] & 1)
        mime.setData(QStringLiteral("x-special/gnome-copied-files"), bytes);
    if (data[0] & 2)
        mime.setData(QStringLiteral("text/uri-list"), bytes);
    if (data[0] & 4)
        mime.setData(QStringLiteral("application/x-kde-cutselection"), bytes.left(2));
    FileClipboard::filesIn(&mime);
    return 0;
}
