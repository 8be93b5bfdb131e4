#pragma once

#include <QtGlobal>

class AddPictureHost;
class CloudAlbumService;
class ImageFormats;
class PvSelectFileWidget;
class QWidget;

// The add-picture cell in the first slot of a cloud album, made on its first showing. Without
// the view's add-picture host no album shows one.
class AlbumAddCell
{
public:
    AlbumAddCell(CloudAlbumService &cloud, const ImageFormats &formats);

    void setHost(AddPictureHost *host) { m_host = host; }
    bool hasHost() const { return m_host; }
    // Null until an album was shown.
    PvSelectFileWidget *cell() const { return m_cell; }
    // Shows the cell for the album at the top of the content at x; returns it when it was made
    // now, else null.
    PvSelectFileWidget *show(QWidget *content, int x, qint64 albumId);
    void hide();
    // Keeps the cell in its slot while the content scrolls.
    void follow(int x, int scroll);

private:
    CloudAlbumService &m_cloud;
    const ImageFormats &m_formats;
    AddPictureHost *m_host = nullptr;
    PvSelectFileWidget *m_cell = nullptr;
};
