#pragma once

#include <QString>

namespace platform {

// The desktop's background picture. The desktop reads the file again whenever it draws, so the
// caller hands in a file that stays where it is. GUI thread.
class DesktopBackground
{
public:
    virtual ~DesktopBackground() = default;

    // Shows the picture with a style: 0 centred, 1 tiled, 2 stretched, 3 scaled to fit, 4 cropped
    // to fill. False for another style, a desktop without background settings or a write that
    // did not take.
    virtual bool setPicture(const QString &path, int style) = 0;

    // GNOME's background settings ("org.gnome.desktop.background") through GSettings.
    static DesktopBackground &system();
};

} // namespace platform
