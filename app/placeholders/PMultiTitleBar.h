#pragma once

#include <QWidget>

class PMultiControl;

// Placeholder for the main title bar: an empty strip of the title bar's height, without logo,
// buttons or menus.
class PMultiTitleBar : public QWidget
{
    Q_OBJECT

public:
    PMultiTitleBar(PMultiControl *control, QWidget *parent);

    void initLayout();
};
