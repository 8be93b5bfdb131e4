#pragma once

#include <QSize>

// The size a picture is decoded at to stay within a pixel budget.
struct DecodeBudget
{
    // The size to ask the decoder for; the stored size when nothing is reduced.
    QSize size;
    // Whether the picture comes out below its stored size (only still pictures are marked).
    bool reduced = false;
};

// Neither side of a reduced still picture exceeds this.
constexpr int kMaxDecodedSide = 28000;
// All frames of an animation together stay below this many pixels.
constexpr qint64 kAnimationPixelBudget = 419430400;

// A still picture above the budget shrinks by sqrt(budget / pixels), its longer side capped at
// kMaxDecodedSide; an animation shrinks every frame by sqrt(budget / (frames x pixels)), without
// the cap, whatever allowScaled says. Sides are truncated toward zero, computed exactly in
// integers so that a scale of, say, 0.512 gives 10240 and not 10239.
DecodeBudget decodeBudgetFor(int width, int height, int frames, qint64 budget, bool allowScaled,
                             bool animated);
