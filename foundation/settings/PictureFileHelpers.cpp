#include "foundation/settings/PictureFileHelpers.h"

#include "foundation/services/HelperServices.h"
#include "foundation/services/ShellAccess.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <memory>
#include <openssl/evp.h>

namespace MultiHelper {

namespace {
constexpr int kHashBlockBytes = 256 * 1024;
// The supported suffixes, built under the mutex and only read once ready is set.
struct SupportedSuffixes
{
    QMutex mutex;
    std::atomic<bool> ready { false };
    QSet<QString> suffixes;
};

SupportedSuffixes &supportedSuffixes()
{
    static SupportedSuffixes set;
    return set;
}

// Asked again while the registry does not exist yet: an empty set kept for good would make
// every picture unsupported for the rest of the run.
void buildSupportedSuffixes(SupportedSuffixes &set)
{
    const ShellAccess *shell = HelperServices::current().shell;
    QStringList filters;
    if (!shell || !shell->imageNameFilters(&filters))
        return;
    for (const QString &filter : qAsConst(filters)) {
        const QString suffix = QFileInfo(filter).suffix();
        if (!suffix.isEmpty())
            set.suffixes.insert(suffix.toLower());
    }
    if (!set.suffixes.isEmpty())
        set.ready.store(true);
}

bool isReady(SupportedSuffixes &set)
{
    if (set.ready.load())
        return true;
    const QMutexLocker lock(&set.mutex);
    if (!set.ready.load())
        buildSupportedSuffixes(set);
    return set.ready.load();
}
} // namespace

bool isSupportedImageFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return false;
    SupportedSuffixes &set = supportedSuffixes();
    return isReady(set) && set.suffixes.contains(suffix.toLower());
}

bool isPositiveNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok && value > 0;
}

QString fileSha1Hex(const QString &path)
{
    QFile file;
    if (!platform::openRegularFileForRead(file, path))
        return QString();
    // OpenSSL's digest uses the processor's SHA instructions where it has them; large reads keep
    // the system calls few, since whole folders of pictures are hashed to tell what changed.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1)
        return QString();
    QByteArray block(kHashBlockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        // A read that fails half-way would give the digest of a part as the file's.
        if (read < 0)
            return QString();
        if (read == 0)
            break;
        if (EVP_DigestUpdate(context.get(), block.constData(), size_t(read)) != 1)
            return QString();
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestBytes = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &digestBytes) != 1)
        return QString();
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char *>(digest), int(digestBytes)).toHex());
}

QString normalizedPathKey(const QString &path)
{
    return QDir::cleanPath(path).toLower();
}

} // namespace MultiHelper
