#pragma once

#include "actions/PhotoMenu.h"
#include "actions/panel/FuncGuideServices.h"

class PvAlbumsWidget;

// The album picker of the function panel: a menu whose only item is the album list. Picking an
// album adds the selected pictures to it: local files are uploaded into it, cloud pictures are
// added by their file ids.
class PvAddToAblumMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvAddToAblumMenu(const FuncGuideServices &services, QWidget *parent);

    PvAlbumsWidget *albumsWidget() const { return m_albums; }

public slots:
    void onAlbumClicked(qlonglong albumId);

private:
    const FuncGuideServices m_services;
    PvAlbumsWidget *m_albums = nullptr;
};
