/*
 * Scores a picture by the share of its pixels that fall in each hue bucket. readPackage checks a
 * table and setTable publishes it under the lock; classify then works on its own copy. The table
 * checks and the pixel threshold together keep every bucket index within the vote array.
 */
#include "platform/photokit/KitHueClassifier.h"

#include "platform/photokit/KitScoreArray.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace platform {

namespace {
// The table is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxTableBytes = 64 * 1024;

// The caller must rule out maximum == minimum, which would divide by zero. Red 255, green 0, blue
// 128 gives 60 * -128 / 255, about -30.1, which wraps to 329.9.
double hueOf(int red, int green, int blue, int maximum, int minimum)
{
    const double range = maximum - minimum;
    double hue;
    if (maximum == red)
        hue = 60.0 * (green - blue) / range;
    else if (maximum == green)
        hue = 60.0 * (blue - red) / range + 120.0;
    else
        hue = 60.0 * (red - green) / range + 240.0;
    return hue < 0.0 ? hue + 360.0 : hue;
}
} // namespace

const QString KitHueClassifier::kTableFile = QStringLiteral("buckets.json");

bool KitHueClassifier::readPackage(const QString &folder, QVector<double> *hueStarts)
{
    if (folder.isEmpty())
        return false;
    QFile file(QDir(folder).filePath(kTableFile));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTableBytes)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject table = document.object();
    const QJsonArray starts = table.value(QStringLiteral("hueStarts")).toArray();
    // A file that is not valid JSON yields an empty object, so it fails here on the missing
    // version.
    if (table.value(QStringLiteral("version")).toString().isEmpty()
        || starts.size() != kBucketCount)
        return false;
    QVector<double> read;
    for (const QJsonValue &start : starts) {
        if (!start.isDouble())
            return false;
        const double degrees = start.toDouble();
        // The first start must be exactly 0, so that no hue lies before bucket 0; a repeated start
        // is refused too.
        if (degrees >= 360.0 || (read.isEmpty() ? degrees != 0.0 : degrees <= read.last()))
            return false;
        read.append(degrees);
    }
    *hueStarts = read;
    return true;
}

void KitHueClassifier::setTable(const QVector<double> &hueStarts)
{
    QMutexLocker lock(&m_lock);
    m_hueStarts = hueStarts;
}

bool KitHueClassifier::isLoaded() const
{
    QMutexLocker lock(&m_lock);
    return !m_hueStarts.isEmpty();
}

std::unique_ptr<KitScoreArray> KitHueClassifier::classify(const QImage &image) const
{
    QVector<double> hueStarts;
    {
        // The copy shares its data and is cheap; the scan then runs unlocked, and a table set
        // meanwhile counts from the next call.
        QMutexLocker lock(&m_lock);
        hueStarts = m_hueStarts;
    }
    if (hueStarts.isEmpty() || image.isNull())
        return nullptr;
    const QImage pixels = image.format() == QImage::Format_RGB888
        ? image
        : image.convertToFormat(QImage::Format_RGB888);
    QVector<qint64> votes(kBucketCount, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        // Each row is fetched by itself because rows can end in padding: 5 pixels take 15 bytes,
        // padded to 16.
        const uchar *line = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const int red = line[3 * x];
            const int green = line[3 * x + 1];
            const int blue = line[3 * x + 2];
            const int maximum = std::max({ red, green, blue });
            const int minimum = std::min({ red, green, blue });
            // Value max / 255 and saturation (max - min) / max, each at least 1/5, in integers
            // so that the bounds hold exactly.
            if (5 * maximum < 255 || 5 * (maximum - minimum) < maximum)
                continue;
            ++votes[bucketOf(hueOf(red, green, blue, maximum, minimum), hueStarts)];
        }
    }
    // Skipped pixels count here too: 25 red pixels among 100 score 0.25 even if the rest are grey.
    // Multiplying as double avoids int overflow.
    const double all = double(pixels.width()) * pixels.height();
    QVector<float> scores(kBucketCount);
    for (int i = 0; i < kBucketCount; ++i)
        scores[i] = float(votes.at(i) / all);
    return std::make_unique<KitScoreArray>(1, 0, scores);
}

// The bucket is the last one whose start is not above the hue. With starts 0, 22.5, 45, a hue of
// 30 finds 45 at index 2 and gives bucket 1; exactly 22.5 also gives 1.
int KitHueClassifier::bucketOf(double hue, const QVector<double> &hueStarts)
{
    const auto after = std::upper_bound(hueStarts.cbegin(), hueStarts.cend(), hue);
    return int(after - hueStarts.cbegin()) - 1;
}

} // namespace platform
