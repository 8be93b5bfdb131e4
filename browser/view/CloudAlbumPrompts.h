#pragma once

#include <QString>

class PSettings;
class CloudAlbumService;
class PvDirListWidget;
class PvMultiPhotoView;

// The browsing view's creation of a cloud album: the name dialog is registered as the view's
// open dialog while it runs; a name the source pane already lists is refused with a hint.
class CloudAlbumPrompts
{
public:
    CloudAlbumPrompts(PvMultiPhotoView &view, CloudAlbumService &cloud, PSettings &settings);

    // With openNew the new album is opened when it arrives, else it receives the selection.
    void createAlbum(PvDirListWidget &pane, bool openNew, const QString &eventType);

private:
    // The trimmed name, or empty when the user gave none or the name is taken.
    QString askName(PvDirListWidget &pane);

    PvMultiPhotoView &m_view;
    CloudAlbumService &m_cloud;
    PSettings &m_settings;
};
