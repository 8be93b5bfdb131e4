// The recent-pictures store as any crash, disk fault or other program may have left it: the
// bytes become the store's file, which is then read, written to and renamed in.

#include "browser/recent/PvImageLoadFromDB.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "browser/recent/SystemDayClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// The path comes back even if the file could not be created, so callers cannot tell from the
// result whether the picture exists.
QString makePicture(const QTemporaryDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("picture");
    return path;
}

void ensureCoreApplication()
{
    // Static because QCoreApplication keeps a reference to argc and needs argv for its whole life.
    static int argc = 1;
    static char name[] = "photo-fuzz";
    static char *argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        static QCoreApplication application(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ensureCoreApplication();
    static QTemporaryDir folder;
    static const QString picture = makePicture(folder, QStringLiteral("picture.jpg"));
    // Only a path: no file is ever created under this name here, while picture.jpg is really on
    // disk.
    static const QString renamed = folder.filePath(QStringLiteral("renamed.jpg"));
    static const QString storeFolder = folder.filePath(QStringLiteral("data"));
    static const SystemDayClock clock;
    const QString store = storeFolder + QStringLiteral("/zudidizor+/photo_recent/")
        + PvImageLoadFromDB::hashedStoreName(QStringLiteral("RecentOpenList"))
        + QStringLiteral(".dat");
    QDir().mkpath(QFileInfo(store).absolutePath());
    QFile file(store);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    {
        // The inner block ends the list's life before the store's folder is deleted, so its
        // destructor still finds the folder there.
        PvRecentlyFilesList list(nullptr, storeFolder, clock);
        list.loadFiles();
        list.addFile(picture);
        list.renameFile(picture, renamed);
        list.todayFiles();
    }
    // Each input starts from its own bytes alone: whatever the list wrote into this folder goes
    // too, and mkpath makes the folder again next time.
    QDir(QFileInfo(store).absolutePath()).removeRecursively();
    return 0;
}
