#pragma once

#include <QByteArray>
#include <QSizeF>

// Windows metafiles as SVG documents: WMF through libwmf's SVG device, EMF through libemf2svg.
// Their bounds come from the files' own headers: the placeable header of a WMF (at its units
// per inch, shown at 96 dots per inch), the bounds rectangle of an EMF's header.
class MetafileConverter
{
public:
    // Files above this are not read.
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

    // False when the file cannot be read, is no metafile or cannot be converted.
    static bool convertFile(const QString &path, QByteArray &svg, QSizeF &bounds);
    static bool convert(const QByteArray &metafile, QByteArray &svg, QSizeF &bounds);

private:
    static bool convertWmf(const QByteArray &metafile, QByteArray &svg);
    static bool convertEmf(const QByteArray &metafile, const QSizeF &bounds, QByteArray &svg);
    static bool placeableWmfBounds(const QByteArray &metafile, QSizeF &bounds);
    static bool emfBounds(const QByteArray &metafile, QSizeF &bounds);
};
