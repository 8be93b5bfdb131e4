/*
 * Turns a file extension into a MIME type name through Qt's MIME database, or into a name built
 * from the extension itself.
 */
#include "platform/association/PictureMimeType.h"

#include <QMimeDatabase>

namespace platform {

namespace {
const QString kOwnTypePrefix = QStringLiteral("image/x-ovra-");
}

QString pictureMimeType(const QString &extension)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("picture") + extension,
                                                           QMimeDatabase::MatchExtension);
    // For an unknown extension Qt answers with its default type, application/octet-stream, which
    // is valid too, so isValid alone would not show the miss.
    if (type.isValid() && !type.isDefault())
        return type.name();
    return kOwnTypePrefix + extension.mid(1);
}

bool isOwnPictureMimeType(const QString &type)
{
    return type.startsWith(kOwnTypePrefix);
}

} // namespace platform
