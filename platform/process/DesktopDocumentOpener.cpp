/*
 * Hands a local path to the desktop as a file URL; true does not prove the document opened.
 */
#include "platform/process/DesktopDocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool DesktopDocumentOpener::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
