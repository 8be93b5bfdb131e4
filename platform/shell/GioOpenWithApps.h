#pragma once

#include "platform/shell/OpenWithApps.h"

namespace platform {

// The freedesktop application registry (desktop entries and mimeapps.list) as GIO reads it.
class GioOpenWithApps : public OpenWithApps
{
public:
    QList<OpenWithApp> appsForMimeType(const QString &mimeType) override;
};

} // namespace platform
