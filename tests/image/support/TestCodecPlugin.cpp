// A codec plug-in for the tests: every file decodes to one 6 x 4 red frame. Built once with and
// once without its "CreatePhotoCodec" export.

#include "image/codecs/IPhotoCodec.h"

#define TEST_CODEC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class RedCodec : public IPhotoCodec
{
public:
    RedCodec()
    {
        QImage frame(6, 4, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::red);
        m_frames.append(frame);
    }
    bool isValid() const override { return true; }
    int imageCount() const override { return m_frames.size(); }
    const QVector<QImage> *images() const override { return &m_frames; }

private:
    QVector<QImage> m_frames;
};

} // namespace

#ifndef TEST_CODEC_WITHOUT_CREATE
TEST_CODEC_EXPORT IPhotoCodec *CreatePhotoCodec(const char16_t *)
{
    return new RedCodec();
}
#endif

TEST_CODEC_EXPORT void ReleasePhotoCodec(IPhotoCodec *codec)
{
    delete codec;
}

TEST_CODEC_EXPORT bool CanReadImg(const char16_t *)
{
    return true;
}
