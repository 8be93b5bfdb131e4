/*
 * Asks for the name of a new cloud album, refuses one already taken, and then starts the creation.
 * An empty string from askName is the single sign for cancelled, blank or taken, and createAlbum
 * stops on it before it touches the pane, the cloud or the usage event.
 */
#include "browser/view/CloudAlbumPrompts.h"

#include "actions/dialogs/PvLineEditTipsWidget.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/settings/AlbumUsageEvents.h"

#include <QCoreApplication>

CloudAlbumPrompts::CloudAlbumPrompts(PvMultiPhotoView &view, CloudAlbumService &cloud,
                                     PSettings &settings)
    : m_view(view)
    , m_cloud(cloud)
    , m_settings(settings)
{
}

QString CloudAlbumPrompts::askName(PvDirListWidget &pane)
{
    PvLineEditTipsWidget dialog(&m_view, m_settings);
    dialog.setTitle(QCoreApplication::translate("PvMultiPhotoView", "Create new album"));
    m_view.setOpenDialog(&dialog);
    if (dialog.exec() != 1)
        return QString();
    const QString name = dialog.text().trimmed();
    // The comparison uses the trimmed name, so "  Trip " clashes with an existing "Trip". A blank
    // name skips the check and goes back empty without a hint.
    if (!name.isEmpty() && pane.albumNameExists(name)) {
        m_view.showTip(
            QCoreApplication::translate("PvMultiPhotoView", "album name is exist, please rename"),
            true);
        return QString();
    }
    return name;
}

void CloudAlbumPrompts::createAlbum(PvDirListWidget &pane, bool openNew, const QString &eventType)
{
    const QString name = askName(pane);
    if (name.isEmpty())
        return;
    // Set before the request, so the pane already knows what to do with the album when it arrives.
    pane.setOpenNewAlbum(openNew);
    m_cloud.albumCreate(name);
    MultiHelper::reportAlbumCloudAlbumEvent(eventType, QStringLiteral("found"));
}
