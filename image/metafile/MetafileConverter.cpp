/*
 * Turns WMF and EMF bytes into SVG text plus a size. convert tests for EMF first and hands
 * everything else to libwmf, so a WMF without a placeable header is also attempted. An EMF needs
 * its bounds before conversion because they set the output size, whereas a WMF is converted first
 * and may take its bounds from the resulting SVG. Both libraries return text in memory they
 * allocated, which is copied into a QByteArray before being released.
 */
#include "image/metafile/MetafileConverter.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

// These minimum sizes cover the fixed offsets read below: up to byte 16 of a placeable header and
// byte 44 of an EMF header. Lowering them could let a read run past the data.
constexpr int kPlaceableHeaderBytes = 22;
constexpr int kEmfHeaderBytes = 88;
constexpr double kScreenDotsPerInch = 96.0;
// Metafile coordinates are 16-bit: no drawing is larger than this on either side.
constexpr float kMaxSide = 1.0e6f;

// The caller must have checked that both bytes exist; the offset need not be aligned.
qint16 int16At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

qint32 int32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

bool isPlaceableWmf(const QByteArray &bytes)
{
    return bytes.size() >= kPlaceableHeaderBytes && bytes.startsWith("\xD7\xCD\xC6\x9A");
}

bool isEmf(const QByteArray &bytes)
{
    // The size test comes first because int32At does not check its range.
    return bytes.size() >= kEmfHeaderBytes && int32At(bytes, 0) == 1 && bytes.mid(40, 4) == " EMF";
}

// libwmf's API object lives for one conversion.
class WmfSession
{
public:
    WmfSession()
    {
        wmfAPI_Options options {};
        // libwmf takes this device function into account only because WMF_OPT_FUNCTION is among
        // the flags.
        options.function = wmf_svg_function;
        const unsigned long flags
            = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        // A null m_api marks a failed creation; toSvg and the destructor both test for it.
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None)
            m_api = nullptr;
    }
    ~WmfSession()
    {
        if (m_api)
            wmf_api_destroy(m_api);
    }
    // A copy would destroy the same API object a second time.
    WmfSession(const WmfSession &) = delete;
    WmfSession &operator=(const WmfSession &) = delete;

    // Taken by value because libwmf wants a writable buffer: data() detaches it from the caller's
    // bytes, and the copy stays alive until the memory is closed.
    bool toSvg(QByteArray metafile, QByteArray &svg)
    {
        if (!m_api)
            return false;
        auto *data = reinterpret_cast<unsigned char *>(metafile.data());
        wmfD_Rect box {};
        if (wmf_mem_open(m_api, data, long(metafile.size())) != wmf_E_None)
            return false;
        // The scan computes the bounding box that playing needs, so it has to come first. Its
        // result is held in a flag so that the input is closed on failure too.
        const bool scanned = wmf_scan(m_api, 0, &box) == wmf_E_None;
        const bool played = scanned && play(box, svg);
        wmf_mem_close(m_api);
        return played;
    }

private:
    bool play(const wmfD_Rect &box, QByteArray &svg)
    {
        float width = 0;
        float height = 0;
        // A broken header gives any float, not-a-number included.
        if (wmf_size(m_api, &width, &height) != wmf_E_None || !(width > 0 && height > 0)
            || width > kMaxSide || height > kMaxSide)
            return false;
        wmf_svg_t *device = WMF_SVG_GetData(m_api);
        // Without a FILE the stream collects its output in memory.
        device->out = wmf_stream_create(m_api, nullptr);
        device->bbox = box;
        device->width = unsigned(width);
        device->height = unsigned(height);
        // The result is kept rather than returned at once, because the stream must be destroyed
        // either way and only that call hands over the text.
        const bool played = wmf_play(m_api, 0, const_cast<wmfD_Rect *>(&box)) == wmf_E_None;
        // The text belongs to libwmf's allocator, which frees it with the API object.
        char *text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(m_api, device->out, &text, &length);
        // This makes a deep copy, which is needed because the session, and the text with it, is
        // gone as soon as convertWmf returns.
        if (played && text)
            svg = QByteArray(text, int(length));
        return played && !svg.isEmpty();
    }

    wmfAPI *m_api = nullptr;
};

} // namespace

bool MetafileConverter::convertFile(const QString &path, QByteArray &svg, QSizeF &bounds)
{
    QFile file;
    if (!platform::openRegularFileForRead(file, path) || file.size() > kMaxFileBytes)
        return false;
    return convert(file.readAll(), svg, bounds);
}

bool MetafileConverter::convert(const QByteArray &metafile, QByteArray &svg, QSizeF &bounds)
{
    if (isEmf(metafile))
        return emfBounds(metafile, bounds) && convertEmf(metafile, bounds, svg);
    if (!convertWmf(metafile, svg))
        return false;
    if (placeableWmfBounds(metafile, bounds))
        return true;
    // Without usable placeable bounds the size comes from the SVG itself, and an empty size counts
    // as failure.
    bounds = QSvgRenderer(svg).defaultSize();
    return !bounds.isEmpty();
}

bool MetafileConverter::convertWmf(const QByteArray &metafile, QByteArray &svg)
{
    return WmfSession().toSvg(metafile, svg);
}

bool MetafileConverter::convertEmf(const QByteArray &metafile, const QSizeF &bounds,
                                   QByteArray &svg)
{
    generatorOptions options {};
    options.svgDelimiter = true;
    options.imgWidth = bounds.width();
    options.imgHeight = bounds.height();
    // emf2svg takes a non-const pointer, so it gets a copy whose data() detaches from the caller's
    // bytes.
    QByteArray bytes = metafile;
    char *text = nullptr;
    size_t length = 0;
    const int converted = emf2svg(bytes.data(), size_t(bytes.size()), &text, &length, &options);
    if (converted && text)
        svg = QByteArray(text, int(length));
    // Freed whether or not the conversion succeeded; freeing null does nothing.
    std::free(text);
    return converted && !svg.isEmpty();
}

// The bounding box is in the file's units, of which "inch" make one inch.
bool MetafileConverter::placeableWmfBounds(const QByteArray &metafile, QSizeF &bounds)
{
    if (!isPlaceableWmf(metafile))
        return false;
    const int left = int16At(metafile, 6);
    const int top = int16At(metafile, 8);
    const int right = int16At(metafile, 10);
    const int bottom = int16At(metafile, 12);
    // Read back as unsigned: a stored 40000 comes out of int16At as -25536 and is restored here.
    const int inch = quint16(int16At(metafile, 14));
    if (inch == 0 || right <= left || bottom <= top)
        return false;
    // A box 2880 units wide at 1440 units per inch is 2 inches, hence 192 pixels. The tests above
    // rule out a zero divisor and an empty box.
    bounds = QSizeF((right - left) * kScreenDotsPerInch / inch,
                    (bottom - top) * kScreenDotsPerInch / inch);
    return true;
}

// The header's bounds rectangle is inclusive, in device pixels.
bool MetafileConverter::emfBounds(const QByteArray &metafile, QSizeF &bounds)
{
    // Held in 64 bits, as the difference of two 32-bit coordinates can overflow an int.
    const qint64 left = int32At(metafile, 8);
    const qint64 top = int32At(metafile, 12);
    const qint64 right = int32At(metafile, 16);
    const qint64 bottom = int32At(metafile, 20);
    if (right < left || bottom < top)
        return false;
    // Left 0 and right 99 give a width of 100, and equal edges are valid and give 1.
    bounds = QSizeF(double(right - left + 1), double(bottom - top + 1));
    return true;
}
