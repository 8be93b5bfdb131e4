#include "platform/instance/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <unistd.h>

namespace platform {

QString runtimeFolder()
{
    // Qt checks the folder's owner and mode and makes a private one when the variable is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString userScopedKey(const QString &baseKey)
{
    const QByteArray folderDigest
        = QCryptographicHash::hash(runtimeFolder().toUtf8(), QCryptographicHash::Sha1)
              .toHex()
              .left(12);
    return QStringLiteral("%1 %2 %3")
        .arg(baseKey)
        .arg(static_cast<qulonglong>(geteuid()))
        .arg(QString::fromLatin1(folderDigest));
}

} // namespace platform
