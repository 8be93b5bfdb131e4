/*
 * Wraps two photo-kit tasks, turning a kit bitmap into a QImage and asking a file's reader for its
 * pixel size. Each call creates its own factory and helper object and drops them on return, so
 * nothing but the library reference is shared between calls.
 */
#include "image/model/KPhotoKitUitls.h"

#include "foundation/core/LogFacade.h"
#include "platform/photokit/IKBitmap.h"
#include "platform/photokit/IKBitmapAdapter.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/PhotoKitLibrary.h"

KPhotoKitUitls::KPhotoKitUitls(platform::PhotoKitLibrary &photoKit)
    : m_photoKit(photoKit)
{
}

void KPhotoKitUitls::convertKBitmapToQImage(const platform::IKBitmap *bitmap, QImage &out)
{
    constexpr const char *function = "KPhotoKitUitls::convertKBitmapToQImage";
    if (!bitmap || bitmap->isEmpty()) {
        logWriteFmt(2, "", 0, function, "photo", "pBitmap is null", kLogEnd);
        return;
    }
    std::unique_ptr<platform::IKBitmapFactory> factory = m_photoKit.createBitmapFactory();
    if (!factory) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapFactory fail", kLogEnd);
        return;
    }
    std::unique_ptr<platform::IKBitmapAdapter> adapter = factory->CreateBitmapAdapter();
    if (!adapter) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapAdapter fail", kLogEnd);
        return;
    }
    // out is first written here, after every check has passed, which is what keeps it unchanged on
    // failure. The resolution is set afterwards because this assignment replaces the whole image,
    // including its dots per metre.
    out = adapter->toQImage(*bitmap);
    out.setDotsPerMeterX(bitmap->dotsPerMeterX());
    out.setDotsPerMeterY(bitmap->dotsPerMeterY());
}

QSize KPhotoKitUitls::getImgSize(const QString &path)
{
    constexpr const char *function = "KPhotoKitUitls::getImgSize";
    std::unique_ptr<platform::IKBitmapFactory> factory = m_photoKit.createBitmapFactory();
    if (!factory) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapFactory fail", kLogEnd);
        return QSize(-1, -1);
    }
    std::unique_ptr<platform::IKBitmapReader> reader = factory->CreateBitmapReader();
    if (!reader) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapReader fail", kLogEnd);
        return QSize(-1, -1);
    }
    reader->open(path);
    // Starting at -1 gives the same answer as a missing factory if the reader fills in nothing;
    // ImageWrapper::fileImageSize accepts only sides of at least 1.
    int width = -1;
    int height = -1;
    reader->size(width, height);
    return QSize(width, height);
}
