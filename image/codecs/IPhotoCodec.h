#pragma once

#include <QImage>
#include <QVector>

// The codec object of a codec plug-in library. The library exports, by name:
//   IPhotoCodec *CreatePhotoCodec(const char16_t *path)   zero-terminated UTF-16 path
//   void ReleasePhotoCodec(IPhotoCodec *codec)
//   bool CanReadImg(const char16_t *path)                 looked up, never called
// A codec is used by the thread that created it; its frames stay valid until it is released.
class IPhotoCodec
{
public:
    virtual ~IPhotoCodec() = default;
    virtual bool isValid() const = 0;
    virtual int imageCount() const = 0;
    virtual const QVector<QImage> *images() const = 0;
};

using CreatePhotoCodecFunction = IPhotoCodec *(*)(const char16_t *path);
using ReleasePhotoCodecFunction = void (*)(IPhotoCodec *codec);
using CanReadImgFunction = bool (*)(const char16_t *path);
