/*
 * Makes one add-picture widget on demand and then reuses it for later albums, moving it and giving
 * it the new album id at each showing.
 */
#include "browser/grid/AlbumAddCell.h"

#include "browser/grid/PvSelectFileWidget.h"

AlbumAddCell::AlbumAddCell(CloudAlbumService &cloud, const ImageFormats &formats)
    : m_cloud(cloud)
    , m_formats(formats)
{
}

PvSelectFileWidget *AlbumAddCell::show(QWidget *content, int x, qint64 albumId)
{
    PvSelectFileWidget *made = nullptr;
    if (!m_cell) {
        // The host is dereferenced here, so setHost must have passed a non-null one before the
        // first show.
        m_cell = new PvSelectFileWidget(*m_host, m_cloud, m_formats, content);
        made = m_cell;
    }
    if (m_cell->isHidden())
        m_cell->show();
    m_cell->move(x, 0);
    m_cell->setAlbumId(albumId);
    return made;
}

void AlbumAddCell::hide()
{
    if (m_cell)
        m_cell->hide();
}

void AlbumAddCell::follow(int x, int scroll)
{
    if (m_cell)
        m_cell->move(x, -scroll);
}
