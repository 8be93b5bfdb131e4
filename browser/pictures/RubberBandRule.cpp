/*
 * Tests containment before intersection, because a band inside the picture also intersects it;
 * toggling is an exclusive or with the starting state.
 */
#include "browser/pictures/RubberBandRule.h"

RubberBandEffect rubberBandEffect(const QRect &band, const QRect &picture, bool toggle,
                                  bool selectedAtStart)
{
    if (picture.contains(band))
        return RubberBandEffect::Unchanged;
    bool selected = band.intersects(picture);
    if (toggle)
        selected = selected != selectedAtStart;
    return selected ? RubberBandEffect::Select : RubberBandEffect::Deselect;
}
