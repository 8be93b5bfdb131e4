/*
 * Holds the table of picture formats the program knows and answers questions about them by suffix
 * or code. The constructor feeds kFormatRows through addFormat, which fills three structures in
 * step: the table indexed by code, the map from suffix to code, and the name filters in row order.
 * After that the lookups only read them and hand out pointers to records the registry owns. The
 * free functions at the end sort codes into families by their numbers alone.
 */
#include "image/formats/ImageFormats.h"

namespace {

constexpr int kSave = ImageFormat::CanSave;
constexpr int kAnimate = ImageFormat::CanAnimate;
constexpr int kScaled = ImageFormat::CanDecodeScaled;

// The description is only marked for translation here; addFormat looks it up with tr. A row
// carries one suffix, so a format with several spellings, such as tif and tiff, has a code and a
// row for each.
struct FormatRow
{
    int code;
    int flags;
    const char *description;
    const char *suffix;
};

// In building order: the name-filter list follows this order (wap before wbmp), while
// everything that walks the table follows code order.
const FormatRow kFormatRows[] = {
    { FormatBmp, kSave, QT_TRANSLATE_NOOP("ImageFormats", "Bitmap"), "bmp" },
    { FormatJpg, kSave | kScaled, QT_TRANSLATE_NOOP("ImageFormats", "JPEG File Interchange Format"),
      "jpg" },
    { FormatJpeg, kSave | kScaled,
      QT_TRANSLATE_NOOP("ImageFormats", "JPEG File Interchange Format"), "jpeg" },
    { FormatJpe, kSave | kScaled, QT_TRANSLATE_NOOP("ImageFormats", "JPEG File Interchange Format"),
      "jpe" },
    { FormatTbi, kSave | kScaled, QT_TRANSLATE_NOOP("ImageFormats", "JPEG File Interchange Format"),
      "tbi" },
    { FormatJfif, kSave | kScaled,
      QT_TRANSLATE_NOOP("ImageFormats", "JPEG File Interchange Format"), "jfif" },
    { FormatPng, kSave, QT_TRANSLATE_NOOP("ImageFormats", "Portable Network Graphics"), "png" },
    { FormatGif, kAnimate, QT_TRANSLATE_NOOP("ImageFormats", "Graphics Interchange Format"),
      "gif" },
    { FormatTif, kSave, QT_TRANSLATE_NOOP("ImageFormats", "Tag Image File Format"), "tif" },
    { FormatTiff, kSave, QT_TRANSLATE_NOOP("ImageFormats", "Tag Image File Format"), "tiff" },
    { FormatIco, 0, QT_TRANSLATE_NOOP("ImageFormats", "ICO"), "ico" },
    { FormatPsd, 0, QT_TRANSLATE_NOOP("ImageFormats", "PhotoShop Document"), "psd" },
    { FormatPsb, 0, QT_TRANSLATE_NOOP("ImageFormats", "PhotoShop Big file"), "psb" },
    { FormatTga, 0, QT_TRANSLATE_NOOP("ImageFormats", "Truevision Graphics Adapter file"), "tga" },
    { FormatSvg, 0, QT_TRANSLATE_NOOP("ImageFormats", "Scalable Vector Graphics"), "svg" },
    { FormatSvgz, 0, QT_TRANSLATE_NOOP("ImageFormats", "Scalable Vector Graphics"), "svgz" },
    { FormatXbm, kSave, QT_TRANSLATE_NOOP("ImageFormats", "X11 Bitmap"), "xbm" },
    { FormatXpm, kSave, QT_TRANSLATE_NOOP("ImageFormats", "X11 Pixmap"), "xpm" },
    { FormatWdp, 0, QT_TRANSLATE_NOOP("ImageFormats", "Windows Media Photo"), "wdp" },
    { FormatCrw, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "crw" },
    { FormatCr2, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "cr2" },
    { FormatCr3, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "cr3" },
    { FormatArw, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "arw" },
    { FormatNef, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "nef" },
    { FormatRaf, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "raf" },
    { FormatDng, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "dng" },
    { FormatPef, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "pef" },
    { FormatOrf, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "orf" },
    { FormatMrw, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "mrw" },
    { FormatX3f, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "x3f" },
    { FormatRw2, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAW"), "rw2" },
    { FormatWebp, kAnimate, QT_TRANSLATE_NOOP("ImageFormats", "WEBP"), "webp" },
    { FormatWmf, 0, QT_TRANSLATE_NOOP("ImageFormats", "Windows Metafile"), "wmf" },
    { FormatEmf, 0, QT_TRANSLATE_NOOP("ImageFormats", "Enhanced Metafile"), "emf" },
    { FormatXmind, 0, QT_TRANSLATE_NOOP("ImageFormats", "XMIND"), "xmind" },
    { FormatPcx, 0, QT_TRANSLATE_NOOP("ImageFormats", "PCX"), "pcx" },
    { FormatPpm, 0, QT_TRANSLATE_NOOP("ImageFormats", "PPM"), "ppm" },
    { FormatPbm, 0, QT_TRANSLATE_NOOP("ImageFormats", "PPM"), "pbm" },
    { FormatPgm, 0, QT_TRANSLATE_NOOP("ImageFormats", "PPM"), "pgm" },
    { FormatRas, 0, QT_TRANSLATE_NOOP("ImageFormats", "RAS"), "ras" },
    { FormatWap, 0, QT_TRANSLATE_NOOP("ImageFormats", "WBMP"), "wap" },
    { FormatWbmp, 0, QT_TRANSLATE_NOOP("ImageFormats", "WBMP"), "wbmp" },
    { FormatWbm, 0, QT_TRANSLATE_NOOP("ImageFormats", "WBMP"), "wbm" },
    { FormatHeic, 0, QT_TRANSLATE_NOOP("ImageFormats", "HEIC"), "heic" },
    { FormatAi, 0, QT_TRANSLATE_NOOP("ImageFormats", "AI"), "ai" },
    { FormatQoi, 0, QT_TRANSLATE_NOOP("ImageFormats", "QOI"), "qoi" },
};

// One suffix gives *.jpg; a list of jpg and jpe would give *.jpg;*.jpe.
QString suffixPattern(const ImageFormat &format)
{
    return QStringLiteral("*.") + format.suffixes.join(QStringLiteral(";*."));
}

} // namespace

// The fallback keeps the defaults of ImageFormat: FormatUnknown, no flags and no suffixes.
ImageFormats::ImageFormats()
    : m_fallback(std::make_unique<ImageFormat>())
{
    for (const FormatRow &row : kFormatRows)
        addFormat(row.code, row.flags, row.description, row.suffix);
}

ImageFormats::~ImageFormats() = default;

// The code is used as an index unchecked, so it must lie from 0 to kTableSize - 1, and a second
// row with the same code would replace the first record.
void ImageFormats::addFormat(int code, int flags, const char *description, const char *suffix)
{
    auto format = std::make_unique<ImageFormat>();
    format->code = code;
    format->flags = flags;
    // Translated once, here, so a translator counts only if it is installed before the registry is
    // built.
    format->description = tr(description);
    // Suffixes must be lower case in the rows, because formatForSuffix lowers what it looks up.
    format->suffixes = QStringList { QString::fromLatin1(suffix) };
    for (const QString &s : qAsConst(format->suffixes)) {
        m_suffixToCode.insert(s, code);
        m_nameFilters.append(QStringLiteral("*.") + s);
    }
    // Moving the record empties format, so this must follow the loop over its suffixes.
    m_table[size_t(code)] = std::move(format);
}

// Takes the suffix without its dot, in any case: JPG becomes jpg, maps to code 1 and yields slot
// 1. An unknown suffix yields the fallback, so the result is not null.
ImageFormat *ImageFormats::formatForSuffix(const QString &suffix) const
{
    const auto it = m_suffixToCode.constFind(suffix.toLower());
    if (it == m_suffixToCode.constEnd())
        return m_fallback.get();
    return m_table[size_t(it.value())].get();
}

ImageFormat *ImageFormats::formatForCode(int code) const
{
    // The unsigned comparison rejects negative codes too: FormatUnknown, -1, becomes the largest
    // unsigned value and yields the fallback. Code 35 lies within the table but has no row, so it
    // yields null instead.
    if (unsigned(code) >= unsigned(kTableSize))
        return m_fallback.get();
    return m_table[size_t(code)].get();
}

// The same record that failed lookups return, so callers can recognise it by its pointer.
ImageFormat *ImageFormats::fallbackFormat() const
{
    return m_fallback.get();
}

QStringList ImageFormats::nameFilters() const
{
    return m_nameFilters;
}

// Puts one entry for all formats first, then one for each format in code order, as in All
// Pictures(*.bmp;*.jpg;...);;Bitmap(*.bmp);; and so on. The text ends with ;; after the last
// format.
QString ImageFormats::openFileFilter() const
{
    QString filter = tr("All Pictures") + QLatin1Char('(');
    for (int code = 0; code < kTableSize; ++code) {
        if (!m_table[size_t(code)])
            continue;
        filter += suffixPattern(*m_table[size_t(code)]);
        // The semicolon is left out by table position, so the list ends cleanly only while the
        // last slot holds a format.
        if (code != kTableSize - 1)
            filter += QLatin1Char(';');
    }
    filter += QStringLiteral(");;");
    for (const auto &format : m_table) {
        if (format)
            filter += format->description + QLatin1Char('(') + suffixPattern(*format)
                + QStringLiteral(");;");
    }
    return filter;
}

// A bar closes each suffix, the last one included: .bmp|.jpg|.jpeg| and so on.
QString ImageFormats::dotSuffixList() const
{
    QString list;
    for (const auto &format : m_table) {
        if (!format)
            continue;
        for (const QString &suffix : format->suffixes)
            list += QLatin1Char('.') + suffix + QLatin1Char('|');
    }
    return list;
}

bool isJpegFormat(int code)
{
    // Codes 1 to 5, jpg to jfif with tbi among them; the test relies on these codes staying
    // consecutive.
    return code >= FormatJpg && code <= FormatJfif;
}

bool isRawFormat(int code)
{
    // Codes 19 to 30, crw to rw2; a raw format given a code outside this range would not count.
    return code >= FormatCrw && code <= FormatRw2;
}

bool isSvgFormat(int code)
{
    return code == FormatSvg || code == FormatSvgz;
}

bool isTiffFormat(int code)
{
    return code == FormatTif || code == FormatTiff;
}

ImageDecoderKind decoderKindForCode(int code)
{
    if (code == FormatWmf || code == FormatEmf)
        return ImageDecoderKind::Gdi;
    if (isSvgFormat(code))
        return ImageDecoderKind::Svg;
    if (code == FormatGif)
        return ImageDecoderKind::Gif;
    // Takes all other codes, among them FormatUnknown and also webp, although its row carries
    // CanAnimate.
    return ImageDecoderKind::Pixmap;
}
