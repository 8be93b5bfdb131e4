#pragma once

#include "skin/widgets/KSvgPushButton.h"

#include <QColor>

// The round cloud badge of a thumbnail cell: a translucent disc under the state's icon.
class PvCloudStatusBtn : public KSvgPushButton
{
    Q_OBJECT

public:
    explicit PvCloudStatusBtn(QWidget *parent);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QColor defaultBackground() { return QColor(0, 0, 0, 0x33); }

    QColor m_background = defaultBackground();
};
