#pragma once

#include "platform/process/DocumentOpener.h"

namespace platform {

// Opens the document with the desktop's default application for its type.
class DesktopDocumentOpener : public DocumentOpener
{
public:
    bool openDocument(const QString &path) override;
};

} // namespace platform
