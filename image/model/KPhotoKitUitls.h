#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {
class IKBitmap;
class PhotoKitLibrary;
} // namespace platform

// Small photo-kit conveniences of the picture model: a frame as a QImage, a file's pixel size
// without decoding it. Safe on any thread.
class KPhotoKitUitls
{
public:
    explicit KPhotoKitUitls(platform::PhotoKitLibrary &photoKit);

    // Leaves out unchanged when the frame cannot be converted.
    void convertKBitmapToQImage(const platform::IKBitmap *bitmap, QImage &out);
    // (-1, -1) without a layer.
    QSize getImgSize(const QString &path);

private:
    platform::PhotoKitLibrary &m_photoKit;
};
