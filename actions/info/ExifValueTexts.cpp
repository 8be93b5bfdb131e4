/*
 * Turns the numbers of an EXIF record into display texts, without keeping any state between calls
 * apart from its constant tables. The measured values are first tested for the mark that means
 * absent, which is 0 for all of them but the exposure bias, and are then formatted by one of two
 * number helpers. The coded values are looked up in tables, where a missing entry gives the empty
 * text. Callers can therefore pass raw values without checking them first.
 */
#include "actions/info/ExifValueTexts.h"

#include <QHash>
#include <cmath>

namespace {

// The reader's "not carried" marks; the panels compare the stored floats exactly.
constexpr float kAbsentBias = -1.0f;
// The square root of 2 as the f-number series is usually written, read back as a float.
constexpr float kApertureBase = 1.41421f;

// Qt's 'g' form at six significant digits, without trailing zeros.
QString shortForm(double value)
{
    // Six digits also hide the error of a float widened to double: 2.8f is about 2.79999995 and
    // still prints as 2.8.
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString textOf(const QHash<quint32, QString> &table, quint32 code)
{
    // value() returns an empty string for a code that is not in the table and adds nothing to it,
    // so metering code 7, for example, gives an empty text.
    return table.value(code);
}

} // namespace

QString ExifValueTexts::fNumber(float value)
{
    return value == 0 ? QString() : QStringLiteral("f/%1").arg(shortForm(value));
}

QString ExifValueTexts::maxAperture(float apexValue)
{
    if (apexValue == 0)
        return QString();
    // The f-number is the square root of 2 raised to the APEX value: 3 gives about 2.828, and the
    // text reads "3 AV (f/2.8)".
    const float fNumber = std::pow(kApertureBase, apexValue);
    return QStringLiteral("%1 AV (f/%2)").arg(shortForm(apexValue), oneDecimal(fNumber));
}

QString ExifValueTexts::exposureTime(float seconds)
{
    // Written as a fraction through the reciprocal: 0.008 gives "1/125 s". The test for zero also
    // keeps the division from running on 0.
    return seconds == 0 ? QString() : QStringLiteral("1/%1 s").arg(shortForm(1 / seconds));
}

QString ExifValueTexts::exposureBias(float ev)
{
    // Zero is a real bias here and gives "0 EV", which is why the test is not against 0 as in the
    // other methods.
    return ev == kAbsentBias ? QString() : QStringLiteral("%1 EV").arg(shortForm(ev));
}

QString ExifValueTexts::isoSpeed(quint16 iso)
{
    return iso == 0 ? QString() : QString::number(iso);
}

QString ExifValueTexts::focalLength(float millimetres)
{
    // One decimal is kept even for whole lengths, so 50 reads "50.0 mm".
    return millimetres == 0 ? QString() : QStringLiteral("%1 mm").arg(oneDecimal(millimetres));
}

QString ExifValueTexts::meteringMode(quint16 code)
{
    // Built once, on the first call, and shared by later ones. Code 0 is an entry of its own here,
    // so it gives a text and not an empty one.
    static const QHash<quint32, QString> texts {
        { 0, QStringLiteral("Unknown") },
        { 1, QStringLiteral("Average") },
        { 2, QStringLiteral("Center weighted average") },
        { 3, QStringLiteral("Spot") },
        { 4, QStringLiteral("Multi-spot") },
        { 5, QStringLiteral("Multi-segment") },
        { 6, QStringLiteral("Partial") },
        { 255, QStringLiteral("Other") },
    };
    return textOf(texts, code);
}

QString ExifValueTexts::flash(quint16 code)
{
    // The key is the whole code, not its single bits, so each combination needs its own entry.
    // 0x5D, for example, is 0x40 red-eye reduction + 0x18 auto mode + 0x04 return light not
    // detected + 0x01 fired. A combination that is not listed, such as 0x02, gives an empty text.
    static const QHash<quint32, QString> texts {
        { 0x00, QStringLiteral("Flash did not fire") },
        { 0x01, QStringLiteral("Flash fired") },
        { 0x05, QStringLiteral("Strobe return light not detected") },
        { 0x07, QStringLiteral("Strobe return light detected") },
        { 0x08, QStringLiteral("Yes, did not fire") },
        { 0x09, QStringLiteral("Flash fired, compulsory flash mode") },
        { 0x0D, QStringLiteral("Flash fired, compulsory flash mode, return light not detected") },
        { 0x0F, QStringLiteral("Flash fired, compulsory flash mode, return light detected") },
        { 0x10, QStringLiteral("Flash did not fire, compulsory flash mode") },
        { 0x14, QStringLiteral("No, did not fire, return light not detected") },
        { 0x18, QStringLiteral("Flash did not fire, auto mode") },
        { 0x19, QStringLiteral("Flash fired, auto mode") },
        { 0x1D, QStringLiteral("Flash fired, auto mode, return light not detected") },
        { 0x1F, QStringLiteral("Flash fired, auto mode, return light detected") },
        { 0x20, QStringLiteral("No flash function") },
        { 0x41, QStringLiteral("Flash fired, red-eye reduction mode") },
        { 0x45, QStringLiteral("Flash fired, red-eye reduction mode, return light not detected") },
        { 0x47, QStringLiteral("Flash fired, red-eye reduction mode, return light detected") },
        { 0x49, QStringLiteral("Flash fired, compulsory flash mode, red-eye reduction mode") },
        { 0x4D,
          QStringLiteral("Flash fired, compulsory flash mode, red-eye reduction mode, return "
                         "light not detected") },
        { 0x4F,
          QStringLiteral("Flash fired, compulsory flash mode, red-eye reduction mode, return "
                         "light detected") },
        { 0x50, QStringLiteral("No, red-eye reduction") },
        { 0x58, QStringLiteral("No, auto, red-eye reduction") },
        { 0x59, QStringLiteral("Flash fired, auto mode, red-eye reduction mode") },
        { 0x5D,
          QStringLiteral("Flash fired, auto mode, return light not detected, red-eye reduction "
                         "mode") },
        { 0x5F,
          QStringLiteral("Flash fired, auto mode, return light detected, red-eye reduction "
                         "mode") },
    };
    return textOf(texts, code);
}

QString ExifValueTexts::whiteBalance(quint32 code)
{
    static const QHash<quint32, QString> texts {
        { 0, QStringLiteral("Auto white balance") },
        { 1, QStringLiteral("Manual white balance") },
    };
    return textOf(texts, code);
}

QString ExifValueTexts::lightSource(quint16 code)
{
    static const QHash<quint32, QString> texts {
        { 0, QStringLiteral("Auto light source") },
        { 1, QStringLiteral("Daylight light source") },
        { 2, QStringLiteral("Fluorescent light source") },
        { 3, QStringLiteral("Tungsten light source") },
        { 10, QStringLiteral("Flash light source") },
    };
    return textOf(texts, code);
}

QString ExifValueTexts::exposureProgram(quint16 code)
{
    // The table starts at 1, so program 0 gives an empty text, unlike code 0 of the other tables.
    static const QHash<quint32, QString> texts {
        { 1, QStringLiteral("Manual control") },
        { 2, QStringLiteral("Program normal") },
        { 3, QStringLiteral("Aperture priority") },
        { 4, QStringLiteral("Shutter priority") },
        { 5, QStringLiteral("Program creative(slow program)") },
        { 6, QStringLiteral("Program action(high-speed program)") },
        { 7, QStringLiteral("Portrait mode") },
        { 8, QStringLiteral("Landscape mode") },
    };
    return textOf(texts, code);
}
