#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

class PanelSkin;
class QGraphicsDropShadowEffect;

// The frame of the drop-down lists: a frameless tool window with a soft shadow around a rounded,
// skin-coloured card 8 pixels inside its rectangle. It never takes the keyboard focus, so the
// button that opened it keeps it.
class PvBasePpopupWidget : public QWidget
{
    Q_OBJECT

public:
    PvBasePpopupWidget(const PanelSkin &skin, QWidget *parent);
    ~PvBasePpopupWidget() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const PanelSkin &m_skin;

private:
    void applyShadowColour();

    SkinWidgetHandle m_skinHandle;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};
