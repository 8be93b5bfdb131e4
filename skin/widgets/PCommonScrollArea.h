#pragma once

#include <QScrollArea>

// The scroll area of the details panels: no frame, no horizontal scroll bar and a thin
// vertical one in the skin's scroll-bar colours.
class PCommonScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit PCommonScrollArea(QWidget *parent = nullptr);
    ~PCommonScrollArea() override;

    // Colours the scroll bar from the current skin; the owning panel calls it on a skin switch.
    void applySkinStyle();
};
