#pragma once

#include <QVector>

namespace platform {

// The classifier's answer: an array of float scores with its bounds, as the kit's array type
// describes it. The kit answers one dimension; a reader checks the shape before it reads.
class KitScoreArray
{
public:
    KitScoreArray(int dimensions, long lowerBound, QVector<float> scores)
        : m_dimensions(dimensions)
        , m_lowerBound(lowerBound)
        , m_scores(std::move(scores))
    {
    }

    int dimensionCount() const { return m_dimensions; }
    // False for an array without elements.
    bool bounds(long *lower, long *upper) const
    {
        if (m_scores.isEmpty())
            return false;
        *lower = m_lowerBound;
        *upper = m_lowerBound + long(m_scores.size()) - 1;
        return true;
    }
    // The scores from the lower bound on; null when there are none.
    const float *data() const { return m_scores.isEmpty() ? nullptr : m_scores.constData(); }

private:
    int m_dimensions;
    long m_lowerBound;
    QVector<float> m_scores;
};

} // namespace platform
