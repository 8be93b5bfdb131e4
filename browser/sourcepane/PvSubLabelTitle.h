#pragma once

#include "browser/sourcepane/ListCommonTitleType.h"
#include "browser/sourcepane/PvCommonDirWidget.h"
#include "cloud/http/Album_Lists_Result.h"

class KSvgPushButton;
class QHBoxLayout;
class PvListRightMenu;

// A title-like row of the source pane: "ALL", "The PC", the cloud pictures, "iCloud Photos",
// "Cloud Albums" and each cloud album. A release of the left button reports the row's kind; a
// right click on an album row offers its rename and delete.
class PvSubLabelTitle : public PvCommonDirWidget
{
    Q_OBJECT

public:
    PvSubLabelTitle(ListCommonTitleType kind, QWidget *parent, int indent = 0);

    QString titleText();
    QString titleIconName(bool on) const;
    // Album rows only: the album the row stands for; its name becomes the row's text.
    const Album_Lists_Item_Result &album() const { return m_album; }
    void setAlbum(const Album_Lists_Item_Result &album);
    KSvgPushButton *iconButton() const { return m_iconButton; }
    // "Cloud Albums" only: the button that creates an album.
    KSvgPushButton *addButton() const { return m_addButton; }
    // Album rows only, once right-clicked.
    PvListRightMenu *albumMenu() const { return m_albumMenu; }

signals:
    void titleClicked(ListCommonTitleType kind);
    void albumRename(qlonglong albumId);
    void albumDelete(qlonglong albumId);
    void createCloudAlbum();

public slots:
    void stopFlashing() override;

protected:
    void restyle() override;
    void setLit(bool lit) override;
    void dropFiles(const QStringList &files) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initView(int indent);
    void addCreateButton(QHBoxLayout *layout);
    void showIcon(bool on);
    void showAlbumMenu();

    KSvgPushButton *m_iconButton = nullptr;
    KSvgPushButton *m_addButton = nullptr;
    PvListRightMenu *m_albumMenu = nullptr;
    Album_Lists_Item_Result m_album;
};
