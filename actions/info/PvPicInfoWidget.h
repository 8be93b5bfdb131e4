#pragma once

#include "actions/info/PicInfoServices.h"
#include "skin/application/SkinWidgetHandle.h"
#include "skin/widgets/PvBaseDialog.h"
#include "skin/widgets/PvPicComm.h"

#include <QSharedPointer>

class ImageWrapper;
class KSvgPushButton;
class PvDetailsTabWidget;
class QGraphicsDropShadowEffect;
class QLabel;

// The floating picture information window: a frameless, non-modal panel with a drop shadow,
// its title "image info" with a close button, and the tabs of the general and the EXIF page.
// The user drags it by its background. Its owner (the controller's details command) builds it
// once, refills it for each picture and shows it again; closing only hides it. The window and
// its pages record their shows, tab clicks and the close. GUI thread only.
class PvPicInfoWidget : public PvBaseDialog, public PvPicComm
{
    Q_OBJECT

public:
    PvPicInfoWidget(const PicInfoServices &services, QWidget *parent);
    ~PvPicInfoWidget() override;

    // Builds the title row and the tabs and fills the pages with the selected picture. Once.
    void initView();
    // Refills both pages; neither shows nor hides the window. A null picture empties them.
    void setPicture(const QSharedPointer<ImageWrapper> &picture);
    // The window a page of its tab widget belongs to (page, stack, tab widget, window); null
    // for a page outside one.
    static PvPicInfoWidget *windowOfPage(const QWidget *page);

    PvDetailsTabWidget *tabWidget() const { return m_tabWidget; }
    QLabel *titleLabel() const { return m_titleLabel; }
    KSvgPushButton *closeButton() const { return m_closeButton; }
    int shadowMargin() const { return m_shadowMargin; }
    // The panel inside the shadow band.
    QRect panelRect() const;

    void setVisible(bool visible) override;

public slots:
    void onClose();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSkin();
    QString currentTabWord() const;

    SkinWidgetHandle m_skinHandle;
    PicInfoServices m_services;
    PvDetailsTabWidget *m_tabWidget = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    QLabel *m_titleLabel = nullptr;
    KSvgPushButton *m_closeButton = nullptr;
    int m_shadowMargin = 0;
};
