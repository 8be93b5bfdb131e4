#pragma once

#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyleHost.h"

// The style's host over an option tree and a resource loader of its own, with no skins folder.
class PlainStyleHost : public PhotoStyleHost
{
public:
    PhotoOptionRoot *skinTable() override { return &root; }
    PhotoSkinResourceLoader *skinResourceLoader() override { return &loader; }
    QString skinsFolderPath(int) override { return QStringLiteral("/nonexistent/skins"); }

    PhotoOptionRoot root;
    PhotoSkinResourceLoader loader { QString(), 1.99 };
};
