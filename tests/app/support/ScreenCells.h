#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>

// A picture's cell on a grab of the whole screen, found by the picture's plain colour.

// The whole screen the test shares with the staged program.
inline QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

inline bool nearColour(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

// The centre of the pixels near the colour, or a null point when fewer than minPixels are.
inline QPoint centreOfColour(const QImage &screen, const QColor &colour, int minPixels)
{
    qint64 sumX = 0;
    qint64 sumY = 0;
    int count = 0;
    for (int y = 0; y < screen.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); x += 2) {
            if (nearColour(QColor(line[x]), colour)) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    if (count * 4 < minPixels)
        return QPoint();
    return QPoint(int(sumX / count), int(sumY / count));
}
