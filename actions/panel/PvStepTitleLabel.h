#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QLabel>

// One numbered step of the iCloud photos guide: a round badge with "01", "02" or "03" and the
// step's line of text beside it.
class PvStepTitleLabel : public QLabel
{
    Q_OBJECT

public:
    PvStepTitleLabel(int step, QWidget *parent);
    ~PvStepTitleLabel() override;

    int step() const { return m_step; }
    QString stepText() const;
    QLabel *textLabel() const { return m_textLabel; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applySkin();

    SkinWidgetHandle m_skinHandle;
    const int m_step;
    QLabel *m_textLabel = nullptr;
};
