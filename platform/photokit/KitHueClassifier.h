#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QVector>
#include <memory>

namespace platform {

class KitScoreArray;

// The linked layer's stand-in for the suite's picture classifier. It is deterministic: every
// pixel whose saturation and value (HSV, 0 to 1) are both at least 0.2 votes for the hue bucket
// its hue falls in; there are 16 buckets of 22.5 degrees, bucket 0 starting at hue 0 (red),
// bucket 4 at 90 (yellow-green), bucket 8 at 180 (cyan). Score i is bucket i's votes divided
// by the number of all pixels, so a grey picture scores 0 everywhere and the scores of a
// picture add up to at most 1.
//
// The bucket table comes from the classifier's package, the data-only folder
// "brivane": its "buckets.json" is
//   { "version": "1.0.0.0", "hueStarts": [ 0, 22.5, 45, ..., 337.5 ] }
// with exactly 16 starts, the first 0, strictly rising, all below 360. Until a table was
// loaded the classifier answers nothing. Nothing executable comes from the package.
//
// Safe from any thread.
class KitHueClassifier
{
public:
    static constexpr int kBucketCount = 16;
    static constexpr double kBucketDegrees = 22.5;
    static const QString kTableFile;

    // The table of the package folder; false when it is missing or malformed.
    static bool readPackage(const QString &folder, QVector<double> *hueStarts);

    void setTable(const QVector<double> &hueStarts);
    bool isLoaded() const;
    // One score per bucket; null before a table was loaded or for a null image.
    std::unique_ptr<KitScoreArray> classify(const QImage &image) const;

private:
    static int bucketOf(double hue, const QVector<double> &hueStarts);

    mutable QMutex m_lock;
    QVector<double> m_hueStarts;
};

} // namespace platform
