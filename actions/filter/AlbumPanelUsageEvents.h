#pragma once

#include "actions/filter/PanelUsageEvents.h"

// Posts the panels' events through the album event builders.
class AlbumPanelUsageEvents : public PanelUsageEvents
{
public:
    void reportAlbumFilterEvent(const QString &action, const QString &folders,
                                const QString &volume, const QString &form) override;
    void reportAlbumCloudAlbumEvent(const QString &type, const QString &action) override;
};
