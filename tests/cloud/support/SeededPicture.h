#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QString>

// The bytes of the picture the album service stores for "addpicture <user> <width> <height>
// <name>": one colour taken from the name's SHA-1, saved as PNG. A test makes the same bytes to
// hold a local copy of a picture in the cloud.
inline QByteArray seededPictureBytes(const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    image.fill(QColor(quint8(digest[0]), quint8(digest[1]), quint8(digest[2])));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}
