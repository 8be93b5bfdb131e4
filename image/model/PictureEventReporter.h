#pragma once

#include <QSize>
#include <QString>

// The usage events of decoding. Called on the decoding thread; an implementation never reports
// a failure back.
class PictureEventReporter
{
public:
    virtual ~PictureEventReporter() = default;
    // info is the outcome's code in decimal: 1001 decoded, 1002 out of memory, 1003 unknown
    // format, 1005 decoded by Qt's reader, 1006 Qt's reader failed too.
    virtual void reportPixmapResult(bool result, const QString &path, const QSize &pictureSize,
                                    const QString &info)
        = 0;
    // noFrame is true when Qt's reader decoded nothing.
    virtual void reportFallbackCodecEvent(const QString &path, const QSize &pictureSize,
                                          bool noFrame)
        = 0;
};
