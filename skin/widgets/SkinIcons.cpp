/*
 * Gives widgets one way to reach the skin's option tree, icons and pictures through the
 * application-wide style. Each function asks for the style anew, so a replaced style is picked up
 * at the next call and no pointer is held here. When the style is not a PhotoStyle, the null
 * result travels up and becomes a null pointer, icon or pixmap.
 */
#include "skin/widgets/SkinIcons.h"

#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"

#include <QApplication>

namespace {

// The recolouring rule that follows the colour role.
constexpr int kRoleIconStyle = 10;
const QString kPrimaryRole = QStringLiteral("zq-icon-primary");

const PhotoStyle *applicationStyle()
{
    // The cast gives null for a style of another class, which the callers test before use.
    return qobject_cast<const PhotoStyle *>(QApplication::style());
}

} // namespace

PhotoOptionRoot *applicationOptionRoot()
{
    const PhotoStyle *style = applicationStyle();
    return style ? style->optionRoot() : nullptr;
}

PhotoSkinResourceLoader *applicationSkinLoader()
{
    const PhotoStyle *style = applicationStyle();
    return style ? style->resourceLoader() : nullptr;
}

QIcon primaryColourIcon(const QString &name, const QSize &size)
{
    PhotoSkinResourceLoader *loader = applicationSkinLoader();
    if (!loader)
        return QIcon();
    // Same request as skinPoolIcon, with the icon style fixed to the one that follows the colour
    // role.
    return loader->getIconPool(name, size, IconStyle(kRoleIconStyle), kPrimaryRole);
}

QIcon skinPoolIcon(const QString &name, const QSize &size, int mode)
{
    PhotoSkinResourceLoader *loader = applicationSkinLoader();
    return loader ? loader->getIconPool(name, size, IconStyle(mode), kPrimaryRole) : QIcon();
}

QIcon phantomPoolIcon(const QString &name, const QSize &size, int mode)
{
    PhotoSkinResourceLoader *loader = applicationSkinLoader();
    return loader ? loader->getPhantomIcon(name, size, IconStyle(mode), kPrimaryRole) : QIcon();
}

QPixmap skinPicture(const QString &name)
{
    PhotoSkinResourceLoader *loader = applicationSkinLoader();
    return loader ? loader->pixmap(name) : QPixmap();
}
