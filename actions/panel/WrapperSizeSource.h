#pragma once

#include "actions/panel/PictureSizeSource.h"
#include "image/model/ImageServices.h"

class LocalFileServices;

// The picture-size reader's production source: the picture model decodes the picture and the
// local services say whether its content is on the disk.
class WrapperSizeSource : public PictureSizeSource
{
public:
    WrapperSizeSource(const ImageServices &pictures, const LocalFileServices &files);

    bool isFileLocallyAvailable(const QString &path) const override;
    QSize decodedSize(const QString &path) override;

private:
    const ImageServices m_pictures;
    const LocalFileServices &m_files;
};
