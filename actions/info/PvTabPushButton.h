#pragma once

#include "skin/widgets/KSvgPushButton.h"

#include <QFont>

// A tab of the picture information window: a checkable navigation tab whose label turns bold
// while the tab is checked or held down.
class PvTabPushButton : public KSvgPushButton
{
    Q_OBJECT

public:
    PvTabPushButton(const QString &text, QWidget *parent);

    // Whether the label is drawn bold for the button's present state.
    bool drawsBold() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
};
