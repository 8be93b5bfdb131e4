// The suite's digest lists as the launcher finds them below the install root: an encoded list
// (length prefix and base64) and a plain list of "<file name>;<hex digest>" lines.

#include "foundation/launch/HashDigestSet.h"
#include "foundation/launch/HashLists.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QString path = folder.filePath(QStringLiteral("list.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    file.close();

    corvolite::HashDigestSet digests;
    corvolite::addHashListText(digests, corvolite::decodeHashListFile(path));
    corvolite::addHashListText(digests, bytes);

    // The decoder never writes past the room it asks for.
    std::vector<unsigned char> out(corvolite::base64DecodedSize(size) + 1, 0xa5);
    const std::size_t written
        = corvolite::base64Decode(reinterpret_cast<const char *>(data), size, out.data());
    if (written > corvolite::base64DecodedSize(size) || out.back() != 0xa5)
        std::abort();
    return 0;
}
