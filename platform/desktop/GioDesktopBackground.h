#pragma once

#include "platform/desktop/DesktopBackground.h"

namespace platform {

// The background through GSettings: "picture-uri" (and "picture-uri-dark" where the schema has
// it) and "picture-options".
class GioDesktopBackground : public DesktopBackground
{
public:
    // Another schema id only for tests of a desktop without the background schema.
    explicit GioDesktopBackground(const QString &schemaId
                                  = QStringLiteral("org.gnome.desktop.background"));

    bool setPicture(const QString &path, int style) override;

    // The "picture-options" value of a style; empty for a style the desktop has no option for.
    static QString optionOfStyle(int style);

private:
    QString m_schemaId;
};

} // namespace platform
