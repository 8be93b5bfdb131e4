#pragma once

#include "platform/shell/OpenWithApps.h"

#include <QList>
#include <QString>

// The MIME type the desktop registers for a file extension given with its dot (".jpg"); empty
// for anything that is not a plain extension or has no registered type.
QString mimeTypeForExtension(const QString &extension);

// The applications the desktop offers for the file's type, in its order, leaving out those
// without a display name or a program; none when the path has no registered extension.
QList<platform::OpenWithApp> openWithEntries(const QString &path, platform::OpenWithApps &apps);
