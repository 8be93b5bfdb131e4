/*
 * Computes decode sizes that keep the aspect ratio within a pixel budget, using 128-bit integers
 * because products such as budget x width can exceed 64 bits.
 */
#include "image/pixmap/DecodeBudget.h"

#include <cmath>

namespace {

using Wide = unsigned __int128;

// The largest side s with s x s x denominator <= numerator: floor(sqrt(numerator / denominator)).
int flooredRootOfRatio(Wide numerator, Wide denominator)
{
    // The floating-point root is only an estimate that may be one off; the two loops correct it
    // with exact integers.
    auto side = Wide(std::sqrt(double(numerator) / double(denominator)));
    while (side > 0 && side * side * denominator > numerator)
        --side;
    while ((side + 1) * (side + 1) * denominator <= numerator)
        ++side;
    return int(side);
}

DecodeBudget stillBudget(qint64 width, qint64 height, qint64 budget)
{
    const Wide cap = Wide(kMaxDecodedSide) * kMaxDecodedSide;
    // width x s > 28000 is width x width x budget / pixels > 28000 x 28000.
    if (Wide(budget) * width > cap * height)
        return { QSize(kMaxDecodedSide, int(height * kMaxDecodedSide / width)), true };
    if (Wide(budget) * height > cap * width)
        return { QSize(int(width * kMaxDecodedSide / height), kMaxDecodedSide), true };
    // 20000 x 10000 with a budget of 104857600 gives 14481 x 7240, just under the budget.
    return { QSize(flooredRootOfRatio(Wide(budget) * width, Wide(height)),
                   flooredRootOfRatio(Wide(budget) * height, Wide(width))),
             true };
}

DecodeBudget animationBudget(qint64 width, qint64 height, qint64 frames, qint64 budget)
{
    const QSize reduced(flooredRootOfRatio(Wide(budget) * width, Wide(frames) * height),
                        flooredRootOfRatio(Wide(budget) * height, Wide(frames) * width));
    return { reduced, false };
}

} // namespace

DecodeBudget decodeBudgetFor(int width, int height, int frames, qint64 budget, bool allowScaled,
                             bool animated)
{
    const DecodeBudget full { QSize(width, height), false };
    // Wide is unsigned, so a negative value would turn huge, and zero sides would be divided by
    // later.
    if (width <= 0 || height <= 0 || budget <= 0)
        return full;
    const qint64 pixels = qint64(width) * height;
    if (animated) {
        // A frame count below 1 is treated as one frame.
        const qint64 count = qMax(1, frames);
        return Wide(count) * pixels > Wide(budget) ? animationBudget(width, height, count, budget)
                                                   : full;
    }
    if (!allowScaled || pixels <= budget)
        return full;
    return stillBudget(width, height, budget);
}
