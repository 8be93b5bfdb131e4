/*
 * Declares the reporter that passes picture decoding events on to a usage-event collector.
 */
#pragma once

#include "image/model/PictureEventReporter.h"

// A forward declaration is enough because only a reference is kept.
class UsageEventCollector;

// The decoding events as fields for the usage-event collector.
class CollectorPictureEventReporter : public PictureEventReporter
{
public:
    explicit CollectorPictureEventReporter(UsageEventCollector &collector);

    void reportPixmapResult(bool result, const QString &path, const QSize &pictureSize,
                            const QString &info) override;
    void reportFallbackCodecEvent(const QString &path, const QSize &pictureSize,
                                  bool noFrame) override;

private:
    // Not owned; the collector must outlive this reporter.
    UsageEventCollector &m_collector;
};
