#pragma once

#include <QString>
#include <QStringList>

// Format codes of the registry. Code 35 was retired and belongs to no format.
enum ImageFormatEnum : int {
    FormatUnknown = -1,
    FormatBmp = 0,
    FormatJpg = 1,
    FormatJpeg = 2,
    FormatJpe = 3,
    FormatTbi = 4,
    FormatJfif = 5,
    FormatPng = 6,
    FormatGif = 7,
    FormatTif = 8,
    FormatTiff = 9,
    FormatIco = 10,
    FormatPsd = 11,
    FormatPsb = 12,
    FormatTga = 13,
    FormatSvg = 14,
    FormatSvgz = 15,
    FormatXbm = 16,
    FormatXpm = 17,
    FormatWdp = 18,
    FormatCrw = 19,
    FormatCr2 = 20,
    FormatCr3 = 21,
    FormatArw = 22,
    FormatNef = 23,
    FormatRaf = 24,
    FormatDng = 25,
    FormatPef = 26,
    FormatOrf = 27,
    FormatMrw = 28,
    FormatX3f = 29,
    FormatRw2 = 30,
    FormatWebp = 31,
    FormatWmf = 32,
    FormatEmf = 33,
    FormatXmind = 34,
    FormatPcx = 36,
    FormatPpm = 37,
    FormatPbm = 38,
    FormatPgm = 39,
    FormatRas = 40,
    FormatWbmp = 41,
    FormatWap = 42,
    FormatWbm = 43,
    FormatHeic = 44,
    FormatAi = 45,
    FormatQoi = 46,
};

// The decoder family that a picture wrapper creates for a format code.
enum class ImageDecoderKind { Pixmap, Gif, Svg, Gdi };

// One record of the format registry. The registry owns every record for its whole life;
// everybody else keeps plain pointers to them.
struct ImageFormat
{
    enum Flag : int {
        CanSave = 1,
        CanAnimate = 2,
        CanDecodeScaled = 8,
    };

    int code = FormatUnknown;
    int flags = 0;
    QString description;
    QStringList suffixes;
};
