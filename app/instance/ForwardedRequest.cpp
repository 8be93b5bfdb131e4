/*
 * Joins options and a file into one request text and converts text to and from 16-bit units. The
 * byte order is fixed as little-endian, so the bytes do not depend on the machine.
 */
#include "app/instance/ForwardedRequest.h"

#include <QtEndian>

namespace ForwardedRequest {

QString buildText(const QHash<QString, QString> &options, const QString &firstFile)
{
    QString text;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QLatin1Char('-') + it.key() + QLatin1Char('=') + it.value();
    }
    if (!firstFile.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(firstFile);
    return text;
}

QByteArray encode(const QString &text)
{
    // "abc" takes (3 + 1) x 2 = 8 bytes. The loop fills the first six, and the zero fill leaves
    // the last two as the terminator.
    QByteArray bytes((text.size() + 1) * 2, '\0');
    char *out = bytes.data();
    for (const QChar unit : text) {
        qToLittleEndian<quint16>(unit.unicode(), out);
        out += 2;
    }
    return bytes;
}

QString decode(const QByteArray &bytes)
{
    QString text;
    // Integer division drops an odd last byte: 7 bytes give 3 units.
    const int units = bytes.size() / 2;
    text.reserve(units);
    for (int i = 0; i < units; ++i) {
        const quint16 unit = qFromLittleEndian<quint16>(bytes.constData() + 2 * i);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

} // namespace ForwardedRequest
