#pragma once

#include "skin/widgets/KSvgPushButton.h"

// A side button of the version-changes panel: a small square button inside a tall transparent
// area, so the whole side of the page answers the pointer.
class PvChangedPageButton : public KSvgPushButton
{
    Q_OBJECT

public:
    PvChangedPageButton(const QString &iconName, QWidget *parent);
    ~PvChangedPageButton() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
