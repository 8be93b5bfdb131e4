#pragma once

#include "skin/widgets/KLiteUiDelayInit.h"

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

// The account panel's rounded outline and drop shadow: a translucent window a little larger than
// the panel that follows it, shows and hides with it, and goes when the panel is destroyed.
class PvWebUserPanelShadowWidget : public KLiteUiDelayInit<QWidget>
{
    Q_OBJECT

public:
    explicit PvWebUserPanelShadowWidget(QWidget *host);
    ~PvWebUserPanelShadowWidget() override;

    // The panel's outline in this window's coordinates.
    QPainterPath shadowPath() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void delayedInit() override;

private:
    void followHost();

    int m_radius = 4;
    int m_blurExtent = 5;
    int m_blurRadius = 10;
    int m_leftMargin = 10;
    int m_topMargin = 1;
    int m_rightMargin = 10;
    int m_bottomMargin = 10;
    QPointer<QWidget> m_host;
};
