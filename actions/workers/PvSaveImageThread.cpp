/*
 * Copies the listed files into the folder one after another and counts the failures. saveOne()
 * searches a free name and copies without replacing, so a name taken between the two steps leads
 * to a new search and not to an overwrite.
 */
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
    for (const QString &file : files()) {
        if (!saveOne(file))
            ++m_filesFailed;
    }
}

bool PvSaveImageThread::saveOne(const QString &file)
{
    const QString fileName = QFileInfo(file).fileName();
    const QString suffix = QFileInfo(file).suffix();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString target = uniqueFilePath(folder(), fileName, suffix, true);
        const platform::NoReplaceFile::Result result = platform::NoReplaceFile::copy(file, target);
        if (result != platform::NoReplaceFile::Exists)
            return result == platform::NoReplaceFile::Done;
    }
    // Reached only when all 100 rounds ended in Exists; run() then counts the file as failed.
    return false;
}
