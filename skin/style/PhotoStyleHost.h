#pragma once

#include <QString>

class PhotoOptionRoot;
class PhotoSkinResourceLoader;

// What the application style takes from the application: the shared skin objects and the
// skins folder. The application object implements it and announces itself with setCurrent
// before it creates the style; the skin kit cannot reach the application layer otherwise.
class PhotoStyleHost
{
public:
    virtual ~PhotoStyleHost() = default;

    // The application's skin-option tree; the host keeps ownership.
    virtual PhotoOptionRoot *skinTable() = 0;
    // The application's icon and picture loader; the host keeps ownership.
    virtual PhotoSkinResourceLoader *skinResourceLoader() = 0;
    // Kind 0: the "skins" folder beside the program; kind 1: the per-user skins folder.
    virtual QString skinsFolderPath(int kind) = 0;

    // Null until a host is set (and after it is cleared with null). GUI thread only.
    static PhotoStyleHost *current();
    static void setCurrent(PhotoStyleHost *host);
};
