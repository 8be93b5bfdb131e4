#pragma once

#include <QString>
#include <QtGlobal>

// The value texts of the EXIF page. They are fixed English texts, never translated: camera
// facts read the same in every interface language. Each gives an empty text for a value that
// the file did not carry or a code without a text.
class ExifValueTexts
{
public:
    static QString fNumber(float value);
    // The APEX aperture value with the f-number it stands for.
    static QString maxAperture(float apexValue);
    static QString exposureTime(float seconds);
    static QString exposureBias(float ev);
    static QString isoSpeed(quint16 iso);
    static QString focalLength(float millimetres);
    static QString meteringMode(quint16 code);
    static QString flash(quint16 code);
    static QString whiteBalance(quint32 code);
    static QString lightSource(quint16 code);
    static QString exposureProgram(quint16 code);
};
