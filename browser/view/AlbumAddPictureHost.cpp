/*
 * Serves the add-picture cell by handing its requests on to the source pane, the cloud picker, the
 * file dialog and the usage events. The optional addPictures entry of the services gates three of
 * the four calls: without it the dialog is null, the file list empty and the event dropped, so
 * callers must cope with a null dialog. The services, view, hosts and pane are held by reference
 * and have to outlive this object.
 */
#include "browser/view/AlbumAddPictureHost.h"

#include "actions/filter/PanelUsageEvents.h"
#include "browser/cloudpicker/PvAddCloudPhotosWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/AddPictureServices.h"
#include "browser/view/PictureFileChooser.h"

#include <QWidget>

AlbumAddPictureHost::AlbumAddPictureHost(const BrowserServices &services, QWidget &view,
                                         GridHost &gridHost, CellHost &cellHost,
                                         const PvDirListWidget &sourcePane)
    : m_services(services)
    , m_view(view)
    , m_gridHost(gridHost)
    , m_cellHost(cellHost)
    , m_sourcePane(sourcePane)
{
}

QString AlbumAddPictureHost::selectedAlbumName() const
{
    return m_sourcePane.albumList() ? m_sourcePane.albumList()->selectedAlbumName() : QString();
}

AddCloudDialog *AlbumAddPictureHost::createAddCloudDialog()
{
    if (!m_services.addPictures)
        return nullptr;
    // The picker's bundle is filled in member order from the view's services, so a reordered
    // GridServices needs this list changed too. The thumbnail service is set separately below, so
    // the picker shares the window's thumbnails.
    GridServices pickerServices { m_services.formats, m_services.cloud, m_services.login,
                                  m_gridHost,         m_cellHost,       m_services.thumbnails };
    pickerServices.thumbnailService = m_services.thumbnailService;
    return new PvAddCloudPhotosWidget(m_services.addPictures->skin, pickerServices,
                                      m_services.addPictures->events, m_view.window());
}

QStringList AlbumAddPictureHost::pickLocalPictures(const QString &caption, const QString &folder,
                                                   const QString &filter)
{
    if (!m_services.addPictures)
        return QStringList();
    return m_services.addPictures->pictureFiles.openFileNames(m_view.window(), caption, folder,
                                                              filter);
}

void AlbumAddPictureHost::reportCloudAlbumEvent(const QString &type, const QString &action)
{
    if (m_services.addPictures)
        m_services.addPictures->events.reportAlbumCloudAlbumEvent(type, action);
}
