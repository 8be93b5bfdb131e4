// An SVG icon of a skin, recoloured and rendered as the icon pool does. The first byte picks
// the icon state, the second the recolouring style and the colour role; the rest is the SVG.

#include "skin/resources/PhotoSkinResourceLoader.h"
#include "tests/fuzz/FuzzQtApplication.h"

#include <QPixmap>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureFuzzQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static PhotoSkinResourceLoader loader(QString(), 1.99);
    static const QString kRoles[]
        = { QString(), QStringLiteral("zq-icon-primary"), QStringLiteral("zq-icon-secondary"),
            QStringLiteral("zq-icon-fourth"), QStringLiteral("zq-icon-sixth") };
    if (size < 2)
        return 0;
    const QByteArray svg(reinterpret_cast<const char *>(data) + 2, int(size - 2));
    loader.changeSVGBackColor(svg, QSize(24, 24), IconState(data[0] % 8), IconStyle(data[1] % 16),
                              kRoles[(data[1] >> 4) % 5]);
    return 0;
}
