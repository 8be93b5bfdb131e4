/*
 * Hands out one shared desktop opener, built on the first request.
 */
#include "platform/process/DocumentOpener.h"

#include "platform/process/DesktopDocumentOpener.h"

namespace platform {

DocumentOpener &DocumentOpener::system()
{
    static DesktopDocumentOpener opener;
    return opener;
}

} // namespace platform
