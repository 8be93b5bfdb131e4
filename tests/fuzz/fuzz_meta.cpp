// A skin folder's description file, read by the skin chooser's tile for that skin.

#include "skin/options/SkinItem.h"
#include "skin/style/PhotoStyleHost.h"
#include "tests/fuzz/FuzzQtApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// Answers only for folder kind 0, with the temporary folder; other kinds get an empty path, and
// code that asks for the option table or resource loader gets null.
class SkinsFolderHost : public PhotoStyleHost
{
public:
    explicit SkinsFolderHost(const QString &folder)
        : m_folder(folder)
    {
    }
    PhotoOptionRoot *skinTable() override { return nullptr; }
    PhotoSkinResourceLoader *skinResourceLoader() override { return nullptr; }
    QString skinsFolderPath(int kind) override { return kind == 0 ? m_folder : QString(); }

private:
    QString m_folder;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureFuzzQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir skins;
    static SkinsFolderHost host(skins.path());
    // Made once per process and the result kept, so a failed mkpath ends this and every later
    // input here.
    static const bool made = QDir(skins.path()).mkpath(QStringLiteral("fuzzed"));
    if (!made)
        return 0;
    QFile file(skins.filePath(QStringLiteral("fuzzed/meta.xml")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();
    // Set only once the file is completely written, so the early returns above never leave a host
    // installed. The tile's destructor runs after the host is cleared again.
    PhotoStyleHost::setCurrent(&host);
    SkinItem tile(QStringLiteral("fuzzed"));
    tile.loadSkinInfo();
    PhotoStyleHost::setCurrent(nullptr);
    return 0;
}
