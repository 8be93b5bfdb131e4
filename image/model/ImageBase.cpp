/*
 * Holds the request settings that decoders share and looks up the owner's orientation at each
 * call, so EXIF facts read later still count.
 */
#include "image/model/ImageBase.h"

#include "image/model/ImageWrapper.h"

ImageBase::ImageBase(ImageWrapper *owner)
    : m_owner(owner)
{
}

ImageBase::~ImageBase() = default;

bool ImageBase::setIgnoreOrientation(bool ignore)
{
    m_ignoreOrientation = ignore;
    return m_ignoreOrientation;
}

void ImageBase::setPixelBudget(const qint64 &pixels)
{
    m_pixelBudget = pixels;
}

void ImageBase::setAllowScaledDecode(bool)
{
}

int ImageBase::shownOrientation() const
{
    return m_ignoreOrientation ? 1 : m_owner->orientation();
}
