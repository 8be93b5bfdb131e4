#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

class PSettings;

// What the skin kit's widgets take from the application beyond the style host: the settings
// object (the chosen skin the skin tiles show), the skin the style loaded (which the dark-skin
// question asks), the application style's skin pictures, and for the shell menu the format
// registry and the file associations. The application object implements it and announces
// itself with setCurrent; the skin kit cannot reach the application layer otherwise.
class SkinTileHost
{
public:
    virtual ~SkinTileHost() = default;

    // The application's settings object; the host keeps ownership. Null when there is none.
    virtual PSettings *settings() const = 0;
    // The picture of that name from the application style's skin resources; a null pixmap
    // when the style has none.
    virtual QPixmap skinPixmap(const QString &name) = 0;
    // The suffixes (without the dot) of the format with that code in the format registry.
    virtual QStringList formatSuffixes(int formatCode) = 0;
    // Whether files with that extension (".jpg") open with this program.
    virtual bool isExtensionAssociated(const QString &extension) = 0;
    // The skin the application style loaded (the settings only remember it); empty for the
    // built-in look.
    virtual QString loadedSkinName() const = 0;

    // Null until a host is set (and after it is cleared with null). GUI thread only.
    static SkinTileHost *current();
    static void setCurrent(SkinTileHost *host);

    // The loaded skin's name; empty without a host.
    static QString currentSkinName();
    // Whether the loaded skin is the dark one.
    static bool isDarkSkin();
};
