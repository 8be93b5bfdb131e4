#include "actions/workers/PvSaveImageThread.h"

#include "foundation/helpers/FileHelpers.h"
#include "platform/files/NoReplaceFile.h"

#include <QFileInfo>

namespace {

// Another writer may take each free name the search finds before the copy lands there.
constexpr int kNameAttempts = 100;

} // namespace

PvSaveImageThread::PvSaveImageThread(const QStringList &files, const QString &folder,
                                     QObject *parent)
    : PvMenuThread(files, folder, parent)
{
}

void PvSaveImageThread::run()
{
    for (const QString &file : files())
        saveOne(file);
}

void PvSaveImageThread::saveOne(const QString &file)
{
    const QString fileName = QFileInfo(file).fileName();
    const QString suffix = QFileInfo(file).suffix();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString target = uniqueFilePath(folder(), fileName, suffix, true);
        if (platform::NoReplaceFile::copy(file, target) != platform::NoReplaceFile::Exists)
            return;
    }
}
