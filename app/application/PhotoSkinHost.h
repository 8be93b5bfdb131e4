#pragma once

#include <QPixmap>
#include <QString>

class PhotoOptionRoot;
class PhotoSkinResourceLoader;

// The skin in force, as windows and title bars use it: the option tree, the icon loader, the
// skins folders and the switch. The skin in force is the one the application style loaded; the
// settings only remember it for the next start.
class PhotoSkinHost
{
public:
    virtual ~PhotoSkinHost() = default;

    // The skin-option tree; the host keeps ownership.
    virtual PhotoOptionRoot *skinTable() = 0;
    // The icon and picture loader; the host keeps ownership.
    virtual PhotoSkinResourceLoader *skinResourceLoader() = 0;
    // Kind 1: the per-user skins folder; any other kind: the "skins" folder beside the program.
    virtual QString skinsFolderPath(int kind) = 0;
    // The picture of that name from the loaded skin; a null pixmap when it has none.
    virtual QPixmap skinPixmap(const QString &name) = 0;
    // Loads the skin (empty: the built-in look); false leaves the running look as it was.
    virtual bool changeSkin(const QString &skinName) = 0;
    // The skin the style loaded last; empty for the built-in look.
    virtual QString loadedSkinName() const = 0;

    bool isDarkSkinLoaded() const;
};
