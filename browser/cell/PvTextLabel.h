#pragma once

#include <QLabel>

// The value label of a picture information row; its lines are child labels that
// setWrappedText makes.
class PvTextLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};
