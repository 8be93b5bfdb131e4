#pragma once

#include <QRect>

// What a rubber band does to one picture, the one rule of the grid and the recent groups: a
// band that lies wholly inside the picture leaves it as it is (the user only pressed and
// wiggled); otherwise the picture is selected when the band touches it, or, when the band
// toggles, when touching it differs from whether it was selected as the band started.
enum class RubberBandEffect {
    Unchanged,
    Select,
    Deselect,
};

RubberBandEffect rubberBandEffect(const QRect &band, const QRect &picture, bool toggle,
                                  bool selectedAtStart);
