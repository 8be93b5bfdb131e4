/*
 * Collects rendered looks and drops null images, so isNull stays true until a render has
 * succeeded; toIcon merges the looks into one QIcon.
 */
#include "skin/resources/IconImages.h"

#include <QPixmap>

void IconImages::add(QIcon::Mode mode, const QImage &image)
{
    if (image.isNull())
        return;
    m_looks.append({ mode, image });
}

QIcon IconImages::toIcon() const
{
    QIcon icon;
    for (const Look &look : m_looks)
        icon.addPixmap(QPixmap::fromImage(look.image), look.mode, QIcon::Off);
    return icon;
}
