#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QFont>
#include <QLabel>
#include <QString>

class OpacityPushButton;
class PictureDropRoute;

// The middle pane's empty page: a skin picture, a line of text and at most one button, in one of
// five modes (0 no pictures, 1 no pictures and drops taken, 2 no cloud album yet, 3 no cloud
// pictures and drops taken, 4 the cloud unreachable). In modes 1 and 3 pictures dropped from a
// file manager go to the browsing view through the drop route. A new page looks like mode 2
// with mode 0 stored. GUI thread only.
class PvNoImageLabel : public QLabel
{
    Q_OBJECT

public:
    // Without a route dropped pictures go nowhere (a page that never takes drops).
    explicit PvNoImageLabel(QWidget *parent = nullptr, PictureDropRoute *route = nullptr);
    ~PvNoImageLabel() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    QString pictureName() const { return m_pictureName; }
    QLabel *pictureLabel() const { return m_pictureLabel; }
    QLabel *textLabel() const { return m_textLabel; }
    OpacityPushButton *button() const { return m_button; }

signals:
    void createCloudAlbum();
    void addPhotoToCloud();

public slots:
    void onBtnClicked();

protected:
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void updateSkin();
    void updatePicture();
    bool takesDrops() const { return m_mode == 1 || m_mode == 3; }

    SkinWidgetHandle m_skinHandle;
    QFont m_font;
    QLabel *m_pictureLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    OpacityPushButton *m_button = nullptr;
    QString m_pictureName = QStringLiteral("lumigrid/noimage");
    int m_mode = 0;
    PictureDropRoute *m_route;
};
