// A skin's theme file, read and applied to a skin-option tree as a skin change does.

#include "skin/options/PhotoOptionRoot.h"
#include "skin/style/PhotoThemeReader.h"
#include "tests/fuzz/FuzzQtApplication.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureFuzzQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    // Kept across inputs, so a theme is applied to a tree that earlier themes were already applied
    // to; a failure may need those inputs to show again.
    static PhotoOptionRoot root;
    const QString path = folder.filePath(QStringLiteral("theme.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    // Closing flushes QFile's buffer; the reader opens the file by its path and could otherwise
    // see fewer bytes.
    file.close();
    QDomDocument theme;
    if (PhotoThemeReader::readThemeFile(path, &theme))
        PhotoThemeReader(&root).applyDocument(theme);
    return 0;
}
