#pragma once

#include <QIcon>
#include <QPixmap>

// The icon clipped to the circle inscribed in a square of 2 x size pixels; a non-square icon is
// stretched to the square first.
QPixmap circularIconPixmap(const QIcon &icon, int size);

// The login button's round picture, 2 x size pixels square, with a soft shadow along the inside
// of its edge. Null for a size of 0 or less or a null icon.
QPixmap makeCircularImage(const QIcon &icon, int size);
