/*
 * Turns colours, sizes, versions and the screen scale into text or an order, keeping no results
 * between calls. For sizes from 1024 up, formatFileSize() picks the unit and leaves the reading
 * order to joinNumberAndUnit(). compareVersions() and displayVersionString() both work part by
 * part on the dot-separated text.
 */
#include "foundation/helpers/TextHelpers.h"

#include "platform/suite/DpiScale.h"

#include <QColor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

QString colorToRgbaString(const QColor &colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF());
}

QString formatFileSize(qint64 bytes, bool spaced)
{
    if (bytes == 0)
        return joinNumberAndUnit(QStringLiteral("0"), QStringLiteral("B"), false);
    if (bytes < 1024)
        return QString::number(bytes) + QLatin1Char('B');

    static const char *const units[] = { "K", "M", "G", "T" };
    int unit = 0;
    qint64 power = 1024;
    // A unit is left only when the next power is reached: 1536 stays at K, 1048576 moves to M. The
    // loop stops at T, so larger sizes just get a longer number.
    while (unit < 3 && bytes >= power * 1024) {
        power *= 1024;
        ++unit;
    }
    static const QRegularExpression trailingZeros(QStringLiteral("(\\.){0,1}0+$"));
    QString number = QStringLiteral("%1").arg(double(bytes) / double(power), 0, 'f', 2);
    // The number has two decimals here, so the match cannot reach zeros before the point: "1.50"
    // becomes "1.5" and "100.00" becomes "100".
    number.remove(trailingZeros);
    return joinNumberAndUnit(number, QString::fromLatin1(units[unit]), spaced);
}

QString joinNumberAndUnit(const QString &number, const QString &unit, bool spaced)
{
    const QString separator = spaced ? QStringLiteral(" ") : QString();
    if (QGuiApplication::isRightToLeft())
        return unit + separator + number;
    return number + separator + unit;
}

int compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList right = b.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const int common = qMin(left.size(), right.size());
    for (int i = 0; i < common; ++i) {
        // Parts compare as numbers, so "1.10" ranks above "1.9"; a part too large for int counts
        // as 0.
        const int l = left.at(i).toInt(nullptr, 10);
        const int r = right.at(i).toInt(nullptr, 10);
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

QString displayVersionString(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (QString &part : parts) {
        int zeros = 0;
        // Stops before the last character, so "000" leaves "0"; an empty part stays empty.
        while (part.size() - zeros > 1 && part.at(zeros) == QLatin1Char('0'))
            ++zeros;
        part.remove(0, zeros);
    }
    return parts.join(QLatin1Char('.'));
}

QString resourceScaleFolder()
{
    // Compared on the unrounded factor: the pictures for 2x suit 200 % screens and up.
    return dpiScaleFactor() > 1.99 ? QStringLiteral("2x") : QStringLiteral("1x");
}
