#pragma once

#include "browser/grid/AddPictureHost.h"
#include "browser/view/BrowserServices.h"

class CellHost;
class GridHost;
class PvDirListWidget;
class QWidget;

// What the album's add-picture cell works with in the browsing view: the album picked in the
// source pane, the add-cloud-pictures dialog and the file dialog over the main window, and the
// album's usage event. The view owns it; it keeps no state of its own.
class AlbumAddPictureHost : public AddPictureHost
{
public:
    AlbumAddPictureHost(const BrowserServices &services, QWidget &view, GridHost &gridHost,
                        CellHost &cellHost, const PvDirListWidget &sourcePane);

    QString selectedAlbumName() const override;
    AddCloudDialog *createAddCloudDialog() override;
    QStringList pickLocalPictures(const QString &caption, const QString &folder,
                                  const QString &filter) override;
    void reportCloudAlbumEvent(const QString &type, const QString &action) override;

private:
    const BrowserServices &m_services;
    QWidget &m_view;
    GridHost &m_gridHost;
    CellHost &m_cellHost;
    const PvDirListWidget &m_sourcePane;
};
