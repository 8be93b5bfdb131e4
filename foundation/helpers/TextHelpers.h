#pragma once

#include <QString>
#include <QtGlobal>

class QColor;

// Small pure helpers that turn program data into shown or attached text.

// "rgba(r, g, b, a)" for style sheets, alpha as a fraction with six significant digits.
QString colorToRgbaString(const QColor &colour);
// The size in the largest of B, K, M, G, T it reaches, with at most two decimals and no trailing
// zeros ("1.5K"); bytes below 1024 are never spaced.
QString formatFileSize(qint64 bytes, bool spaced);
// Number and unit in reading order: the unit comes first under a right-to-left layout.
QString joinNumberAndUnit(const QString &number, const QString &unit, bool spaced);
// -1, 0 or 1 over the dot-separated numbers both versions have (non-numbers count as 0); a
// version that only adds parts compares equal ("1.2" and "1.2.5").
int compareVersions(const QString &a, const QString &b);
// The version without leading zeros in its parts: "12.01.0.0095" shows as "12.1.0.95".
QString displayVersionString(const QString &version);
// The resource folder for the screen scale: "2x" from 200 % on, else "1x".
QString resourceScaleFolder();
