#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

// Where the main window opens, from the saved geometry and the screens, free of any window.
namespace WindowPlacement {

struct Input
{
    QRect saved; // the saved window geometry
    QRect availableArea; // the default screen's work area
    QRect defaultScreen; // the default screen's geometry
    QList<QRect> screens; // every screen's geometry
    std::optional<QRect> cascadeFrom; // normal rectangle of the last window, while it exists
    QSize virtualScreen; // size of the whole desktop
    int cascadeStep = 30; // already scaled
};

// The geometry to apply (before a saved maximised state is applied on top).
QRect place(const Input &input);

// The centre of the work area for a window of the given size.
QPoint centred(const QRect &availableArea, const QSize &size);

} // namespace WindowPlacement
