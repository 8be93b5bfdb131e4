// The codec plug-in "Quornpdfaicodec": AI pictures saved PDF-compatible, whose first page is the
// picture. The page is drawn with poppler at 96 dots per inch, smaller when that would exceed the
// program's pixel budget. The file is read only when it is a regular file.

#include "image/codecs/IPhotoCodec.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <cmath>
#include <memory>
#include <poppler-qt5.h>

#define AI_CODEC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr double kDotsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;
constexpr double kPixelBudget = 104857600.0;
constexpr qint64 kMaxFileBytes = qint64(512) << 20;

double dotsPerInchFor(const QSizeF &points)
{
    const double pixels
        = points.width() * points.height() * std::pow(kDotsPerInch / kPointsPerInch, 2);
    if (pixels <= kPixelBudget)
        return kDotsPerInch;
    return kDotsPerInch * std::sqrt(kPixelBudget / pixels);
}

class PdfPageCodec : public IPhotoCodec
{
public:
    explicit PdfPageCodec(const QString &path)
    {
        QFile file;
        if (!platform::openRegularFileForRead(file, path) || file.size() > kMaxFileBytes)
            return;
        const std::unique_ptr<Poppler::Document> document(
            Poppler::Document::loadFromData(file.readAll()));
        if (!document || document->isLocked() || document->numPages() < 1)
            return;
        const std::unique_ptr<Poppler::Page> page(document->page(0));
        if (!page)
            return;
        const double dpi = dotsPerInchFor(page->pageSizeF());
        const QImage picture = page->renderToImage(dpi, dpi);
        if (!picture.isNull())
            m_frames.append(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    bool isValid() const override { return !m_frames.isEmpty(); }
    int imageCount() const override { return m_frames.size(); }
    const QVector<QImage> *images() const override { return &m_frames; }

private:
    QVector<QImage> m_frames;
};

} // namespace

AI_CODEC_EXPORT IPhotoCodec *CreatePhotoCodec(const char16_t *path)
{
    return new PdfPageCodec(QString::fromUtf16(path));
}

AI_CODEC_EXPORT void ReleasePhotoCodec(IPhotoCodec *codec)
{
    delete codec;
}

AI_CODEC_EXPORT bool CanReadImg(const char16_t *path)
{
    QFile file;
    return platform::openRegularFileForRead(file, QString::fromUtf16(path))
        && file.read(5) == "%PDF-";
}
