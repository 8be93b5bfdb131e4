#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AddPictureHost;
class ImageFormats;
class AddCloudDialog;
class CloudAlbumService;
class PvListRightMenu;

// The plus tile in the first slot of a cloud album: a left click opens a menu that adds cloud
// pictures through the add-cloud-pictures dialog or local pictures through a file dialog.
class PvSelectFileWidget : public QWidget
{
    Q_OBJECT

public:
    PvSelectFileWidget(AddPictureHost &host, CloudAlbumService &cloud, const ImageFormats &formats,
                       QWidget *parent);

    void setAlbumId(const qint64 &albumId) { m_albumId = albumId; }
    qint64 albumId() const { return m_albumId; }
    bool isHovered() const { return m_hovered; }
    bool isMenuOpen() const { return m_menuOpen; }
    // Null until the first click.
    PvListRightMenu *menu() const { return m_menu; }
    // Null until cloud pictures were first asked for.
    AddCloudDialog *addCloudDialog() const;
    // The folder the next local pick starts in, shared by every album of the program.
    static QString lastLocalFolder();

public slots:
    void onUpdateWidget(bool);
    void onSelectCloudPic();
    void onSelectLocalPic();
    void onMenuAboutToHide();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ensureMenu();

    AddPictureHost &m_host;
    CloudAlbumService &m_cloud;
    const ImageFormats &m_formats;
    PvListRightMenu *m_menu = nullptr;
    bool m_hovered = false;
    bool m_menuOpen = false;
    qint64 m_albumId = 0;
    // The main window owns the dialog; it may go before the cell.
    AddCloudDialog *m_addCloudDialog = nullptr;
    QPointer<QWidget> m_addCloudWindow;
};
