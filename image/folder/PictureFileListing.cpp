/*
 * Lists a folder's picture names and turns such names into file information.
 */
#include "image/folder/PictureFileListing.h"

#include "foundation/folders/WildcardNameFilter.h"
#include "platform/files/DirectoryScan.h"

#include <QDir>
#include <algorithm>

QStringList listPictureFileNames(const QString &folder, const WildcardNameFilter &nameFilter)
{
    QStringList names = platform::regularFileNames(folder);
    // remove_if keeps the remaining names in their order, so the file-system order survives the
    // filter.
    names.erase(
        std::remove_if(names.begin(), names.end(),
                       [&nameFilter](const QString &name) { return !nameFilter.matchesAny(name); }),
        names.end());
    return names;
}

QFileInfoList fileInfos(const QString &folder, const QStringList &names)
{
    // The names are bare, so each is resolved against the folder.
    const QDir dir(folder);
    QFileInfoList infos;
    infos.reserve(names.size());
    for (const QString &name : names)
        infos.append(QFileInfo(dir, name));
    return infos;
}
