/*
 * Maps a path's extension to a MIME type by name alone, without opening the file, then filters the
 * desktop's applications for that type.
 */
#include "foundation/helpers/OpenWithList.h"

#include <QMimeDatabase>

QString mimeTypeForExtension(const QString &extension)
{
    if (extension.size() < 2 || !extension.startsWith(QLatin1Char('.'))
        || extension.contains(QLatin1Char('/')))
        return QString();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + extension,
                                                           QMimeDatabase::MatchExtension);
    // The default type stands for "unknown", so it counts as unregistered.
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

QList<platform::OpenWithApp> openWithEntries(const QString &path, platform::OpenWithApps &apps)
{
    // For "/a.b/c" this yields ".b/c", refused for its slash; a path without a dot comes through
    // whole and is refused for lacking one.
    const QString mimeType = mimeTypeForExtension(path.mid(path.lastIndexOf(QLatin1Char('.'))));
    if (mimeType.isEmpty())
        return {};
    QList<platform::OpenWithApp> entries;
    for (const platform::OpenWithApp &app : apps.appsForMimeType(mimeType)) {
        // An entry without a name has no label, one without a program cannot be started.
        if (!app.displayName.isEmpty() && !app.executable.isEmpty())
            entries.append(app);
    }
    return entries;
}
