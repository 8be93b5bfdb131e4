#include "peers/cloudclient/SorrelSchemeHandler.h"

#include "platform/shell/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace sorrelschemehandler {

namespace {
const QString kEntryName = QStringLiteral("ovra-sorrelclient.desktop");
const QByteArray kScheme = "x-scheme-handler/zoasorrel";
const QByteArray kDefaultsGroup = "[Default Applications]";

bool writeFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// The user's list with the scheme's default set to the entry and every other line kept.
QByteArray withDefault(const QByteArray &list)
{
    QList<QByteArray> lines = list.split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QByteArray line = kScheme + '=' + kEntryName.toUtf8();
    bool inDefaults = false;
    int groupAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith('[')) {
            inDefaults = trimmed == kDefaultsGroup;
            if (inDefaults)
                groupAt = i;
        } else if (inDefaults && trimmed.startsWith(kScheme + '=')) {
            lines[i] = line;
            return lines.join('\n') + '\n';
        }
    }
    if (groupAt < 0)
        lines << kDefaultsGroup << line;
    else
        lines.insert(groupAt + 1, line);
    return lines.join('\n') + '\n';
}
} // namespace

bool registerFor(const QString &program)
{
    const QString applications
        = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (applications.isEmpty() || config.isEmpty() || !QDir().mkpath(applications)
        || !QDir().mkpath(config))
        return false;
    platform::DesktopEntry entry;
    entry.name = QStringLiteral("Cloud client");
    entry.program = program;
    entry.takesUrl = true;
    entry.mimeTypes = QStringList { QString::fromLatin1(kScheme) };
    if (!writeFile(applications + QLatin1Char('/') + kEntryName,
                   platform::desktopEntryText(entry, QStringLiteral("Application"))))
        return false;
    const QString listPath = config + QStringLiteral("/mimeapps.list");
    QFile list(listPath);
    const QByteArray current = list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
    list.close();
    return writeFile(listPath, withDefault(current));
}

} // namespace sorrelschemehandler
