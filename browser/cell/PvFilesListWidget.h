#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"

#include <QAbstractAnimation>
#include <QImage>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class CellHost;
class PCheckBox;
class PvCloudStatusBtn;
class PvFileInfoHoverWidget;
class QPropertyAnimation;
struct PictureEntry;

// One square cell of a thumbnail grid: the rounded thumbnail, a check box top right, the cloud
// badge bottom left and a ring while hovered or selected; the picture information card when the
// pointer rests on it. Grids re-bind cells to other pictures while scrolling instead of making
// new ones. GUI thread only.
class PvFilesListWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxSelection = 500;

    static constexpr int kHoverDelayMs = 2000;

    PvFilesListWidget(CellHost &host, const QString &path, QWidget *parent, bool small);
    ~PvFilesListWidget() override;

    void setFileInfo(const PictureEntry &entry, bool force, bool pathOnly);
    void setPath(const QString &path);
    void setThumbnail(const QSharedPointer<QImage> &image, const QSize &size, bool notify);
    void setPictureSize(const QSize &size);
    void setUploaded(bool uploaded);
    void setCloudState(int state);
    void setSelected(bool selected);
    void updateUploadTaskState(const QString &tag, const QString &path, int state);
    void updateDownloadTaskState(const QString &tag, qint64 fileId, int state);
    void updatePackageTaskState(const QString &tag, int state);
    void setIndex(int index);
    void setCellPos(int x, int y);
    void reset();
    void hideHoverInfo();
    // How long the pointer rests on the cell before the card shows.
    void setHoverDelay(int ms) { m_hoverDelayMs = ms; }
    // Null until the card was first shown.
    PvFileInfoHoverWidget *hoverCard() const { return m_hoverCard; }
    QImage thumbnailScaled(int edge) const;
    // The square, in device pixels, that a cell of that edge draws its thumbnail in.
    static int thumbnailEdgeFor(int cellEdge, qreal devicePixelRatio);
    // The flight of this selected cell towards the pointer while a drag of several pictures
    // starts; the caller starts it. The cell hides when it arrives and comes back after the drag.
    QPropertyAnimation *prepareDrag();
    bool isDragging() const { return m_dragging; }

    QString path() const { return m_path; }
    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    bool isCloud() const { return m_isCloud; }
    bool isLoaded() const { return m_loaded; }
    bool isUploaded() const { return m_uploaded; }
    bool isHovered() const { return m_hovered; }
    int badgeState() const { return m_badgeState; }
    bool isValidFile() const;
    const FuncGuidePictureInfo &info() const;

signals:
    void sigClicked(const QString &path, bool shift);
    void sigDoubleClicked(const QString &path);
    void checkBoxClicked(bool checked, const FuncGuidePictureInfo &info);

public slots:
    void onCheckBoxToggled(bool checked);
    void onCloudStatus();
    void onHideWidget();
    void onUpdateWidget(bool);
    void onShowHoverInfo();
    void onHideHoverInfo();
    void onDragFinished();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onAnimationValueChanged(const QVariant &value);
    void onStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);
    void onResetState();

private:
    int edge() const;
    const QImage &framedThumbnail(const QColor &border) const;
    QImage thumbnailForSide(int side, qreal ratio) const;
    void refreshView();
    QRect pointerTarget() const;
    void restoreAfterDrag();
    bool isPointerInside() const;
    void readLocalFileInfo() const;
    PvFileInfoHoverWidget *ensureHoverCard();
    void setCardPictureSize(const QSize &size);
    bool isHoverCardVisible() const;
    void hideHoverCard();
    void applyBadge(int state);
    void updateBadgeVisibility();
    bool onMousePress(QMouseEvent *event);
    bool onMouseMove(QMouseEvent *event);
    void onLeftRelease(QMouseEvent *event);
    void onRightRelease();
    void onDoubleClick(QMouseEvent *event);

    CellHost &m_host;
    QSharedPointer<QImage> m_thumbnail;
    // The thumbnail as drawn, rounded and framed in m_framedBorder.
    mutable QImage m_framed;
    mutable QColor m_framedBorder;
    PvFileInfoHoverWidget *m_hoverCard = nullptr;
    PvCloudStatusBtn *m_cloudBadge = nullptr;
    PCheckBox *m_checkBox = nullptr;
    QTimer m_showTimer;
    QTimer m_hideTimer;
    int m_hoverDelayMs = kHoverDelayMs;
    // What the card is made with once it is first needed.
    QString m_cardPath;
    QSize m_cardPictureSize;
    bool m_loaded = false;
    QPoint m_cellPos { -1, -1 };
    int m_index = -1;
    bool m_hovered = false;
    bool m_selected = false;
    QPoint m_pressPos;
    mutable FuncGuidePictureInfo m_info;
    // The local file's size, name and date are in m_info.
    mutable bool m_localFactsRead = false;
    int m_badgeState = 0;
    QString m_path;
    QString m_badgeIconName;
    bool m_isCloud = false;
    bool m_uploaded = false;
    bool m_uploadFailed = false;
    const bool m_small;
    QPropertyAnimation *m_animation = nullptr;
    bool m_dragging = false;
    bool m_animationStopped = false;
};
