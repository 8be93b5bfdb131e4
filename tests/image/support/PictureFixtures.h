#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// Test pictures made at run time. EXIF tags are (Exiv2 key, value in Exiv2's text form, e.g.
// "28/10" for a rational).
using ExifTags = QList<QPair<QString, QString>>;

// A picture of the given size with a distinct colour in each corner.
QImage cornerImage(int width, int height);
bool writePicture(const QString &path, const QImage &image, const char *format);
bool writeBytes(const QString &path, const QByteArray &bytes);
// Adds the tags (and, when given, the JPEG thumbnail) to the file's EXIF block.
bool writeExif(const QString &path, const ExifTags &tags, const QByteArray &thumbnailJpeg = {});
// The tags as a bare TIFF structure, as HEIF keeps its EXIF block.
QByteArray exifTiffBlock(const ExifTags &tags);
// An HEVC-coded HEIF file of the picture with the EXIF block attached.
bool writeHeic(const QString &path, const QImage &image, const QByteArray &exifBlock);
QByteArray encoded(const QImage &image, const char *format);
// One frame of a test GIF: its rectangle on the logical screen, filled with palette entry
// colourIndex (0 red, 1 green, 2 blue, 3 white); control is the graphic control extension
// written before it: 0 none, 4 a well-formed one, anything else one of that (wrong) length.
struct GifFrameSpec
{
    int left, top, width, height;
    int colourIndex;
    int control;
};
bool writeGif(const QString &path, int screenWidth, int screenHeight,
              const QList<GifFrameSpec> &frames);
// A gzip-compressed copy of the bytes, as svgz files are.
bool writeGzip(const QString &path, const QByteArray &bytes);
// A placeable WMF of width x height units at 96 units per inch, filled with one rectangle of the
// colour.
QByteArray placeableWmf(int width, int height, const QColor &colour);
// An EMF whose bounds are width x height pixels, filled with one rectangle of the colour.
QByteArray emfRectangle(int width, int height, const QColor &colour);
// A ZIP archive of (entry name, bytes), deflated.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries);
