#pragma once

#include <QSize>
#include <QString>

// Where the picture-size reader gets its answers. Both calls run on the reader's own thread.
class PictureSizeSource
{
public:
    virtual ~PictureSizeSource() = default;
    // False for a placeholder whose content would first have to be fetched from a cloud drive.
    virtual bool isFileLocallyAvailable(const QString &path) const = 0;
    // The pixel size of the decoded picture; invalid when it does not decode.
    virtual QSize decodedSize(const QString &path) = 0;
};
