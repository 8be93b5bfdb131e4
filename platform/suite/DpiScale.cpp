/*
 * Converts design pixels with a single factor, taken from the override when one is set and
 * otherwise from the primary screen.
 */
#include "platform/suite/DpiScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_factorOverride { 0.0 };

qreal screenFactor()
{
    // The cast gives null without a GUI application, and the factor is then 1.0.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}
} // namespace

qreal dpiScaleFactor()
{
    const double pinned = g_factorOverride.load();
    return pinned > 0.0 ? pinned : screenFactor();
}

int dpiScaled(qreal designPixels)
{
    // At 120 DPI the factor is 1.25, so 10 becomes 12.5 and is cut to 12, while dpiScaledRounded
    // gives 13.
    return int(std::trunc(designPixels * dpiScaleFactor()));
}

int dpiScaledRounded(qreal designPixels)
{
    return int(std::lround(designPixels * dpiScaleFactor()));
}

void setDpiScaleFactorOverride(qreal factor)
{
    g_factorOverride.store(factor > 0.0 ? factor : 0.0);
}
