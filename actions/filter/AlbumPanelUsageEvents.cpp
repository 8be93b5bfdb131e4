/*
 * Forwards the panels' usage events unchanged to the MultiHelper functions of the same names, so
 * the panels depend only on the PanelUsageEvents interface.
 */
#include "actions/filter/AlbumPanelUsageEvents.h"

#include "foundation/settings/AlbumUsageEvents.h"

void AlbumPanelUsageEvents::reportAlbumFilterEvent(const QString &action, const QString &folders,
                                                   const QString &volume, const QString &form)
{
    MultiHelper::reportAlbumFilterEvent(action, folders, volume, form);
}

void AlbumPanelUsageEvents::reportAlbumCloudAlbumEvent(const QString &type, const QString &action)
{
    MultiHelper::reportAlbumCloudAlbumEvent(type, action);
}
