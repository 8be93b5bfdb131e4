#include "platform/process/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
class DesktopDocumentOpener : public DocumentOpener
{
public:
    bool openDocument(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};
} // namespace

DocumentOpener &DocumentOpener::system()
{
    static DesktopDocumentOpener opener;
    return opener;
}

} // namespace platform
