/*
 * Formats the two decoding events as text fields and posts them to the usage-event collector.
 * Every value is sent as a string, with "-1" or "null" standing for what could not be determined.
 * The pixmap event also opens the picture file to read its size and first bytes, so it does file
 * access on the calling thread.
 */
#include "image/model/CollectorPictureEventReporter.h"

#include "foundation/services/UsageEventCollector.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QSysInfo>

namespace {

constexpr int kHeaderBytes = 12;

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// An empty file gives "0", so "-1" says only that the file could not be opened.
QString fileSizeText(const QString &path)
{
    QFile file;
    return platform::openRegularFileForRead(file, path) ? QString::number(file.size())
                                                        : QStringLiteral("-1");
}

// Gives two upper-case digits per byte, at most 24; a JPEG begins with "FFD8". A shorter file
// gives fewer digits and an empty one an empty string, not "null".
QString headerText(const QString &path)
{
    QFile file;
    if (!platform::openRegularFileForRead(file, path))
        return QStringLiteral("null");
    return QString::fromLatin1(file.read(kHeaderBytes).toHex().toUpper());
}

// "IMG.JPG" gives "jpg"; the dot itself is left out.
QString lowerSuffix(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}

} // namespace

CollectorPictureEventReporter::CollectorPictureEventReporter(UsageEventCollector &collector)
    : m_collector(collector)
{
}

void CollectorPictureEventReporter::reportPixmapResult(bool result, const QString &path,
                                                       const QSize &pictureSize,
                                                       const QString &info)
{
    // A 640 x 480 picture is sent as "640x480". The size and the header come from two separate
    // openings of the file.
    m_collector.postGeneralEvent(
        QStringLiteral("pcview_basic_pixmap_result"),
        { { QStringLiteral("result"), flag(result) },
          { QStringLiteral("picid"), path },
          { QStringLiteral("picsize"),
            QStringLiteral("%1x%2").arg(pictureSize.width()).arg(pictureSize.height()) },
          { QStringLiteral("filesize"), fileSizeText(path) },
          { QStringLiteral("header"), headerText(path) },
          { QStringLiteral("info"), info } });
}

void CollectorPictureEventReporter::reportFallbackCodecEvent(const QString &path,
                                                             const QSize &pictureSize, bool noFrame)
{
    // A size is empty when either side is zero or negative, so 0 x 480 sends "null" for both
    // fields.
    const bool empty = pictureSize.isEmpty();
    m_collector.postGeneralEvent(
        QStringLiteral("pcview_basic_others_fallbackcodec"),
        { { QStringLiteral("result"), flag(noFrame) },
          { QStringLiteral("system"), QSysInfo::kernelVersion() },
          { QStringLiteral("picid"), path },
          { QStringLiteral("suffix"), lowerSuffix(path) },
          { QStringLiteral("width"),
            empty ? QStringLiteral("null") : QString::number(pictureSize.width()) },
          { QStringLiteral("height"),
            empty ? QStringLiteral("null") : QString::number(pictureSize.height()) } });
}
