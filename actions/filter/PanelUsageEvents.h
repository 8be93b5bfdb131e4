#pragma once

#include <QString>

// The album usage events the filter and add-pictures panels post.
class PanelUsageEvents
{
public:
    virtual ~PanelUsageEvents() = default;
    virtual void reportAlbumFilterEvent(const QString &action, const QString &folders,
                                        const QString &volume, const QString &form)
        = 0;
    virtual void reportAlbumCloudAlbumEvent(const QString &type, const QString &action) = 0;
};
