#include "skin/widgets/SkinIcons.h"

#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"

#include <QApplication>

namespace {

// The recolouring rule that follows the colour role.
constexpr int kRoleIconStyle = 10;

const PhotoStyle *applicationStyle()
{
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
    return loader->getIconPool(name, size, IconStyle(kRoleIconStyle),
                               QStringLiteral("zq-icon-primary"));
}

QPixmap skinPicture(const QString &name)
{
    PhotoSkinResourceLoader *loader = applicationSkinLoader();
    return loader ? loader->pixmap(name) : QPixmap();
}
