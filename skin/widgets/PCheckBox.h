#pragma once

#include <QCheckBox>
#include <QSize>

// A skinned check box: its indicator is its icon and the style draws the label beside it.
class PCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit PCheckBox(QWidget *parent = nullptr);

    void setIndicatorSize(const QSize &size);
    QSize indicatorSize() const { return m_indicatorSize; }
    // Between indicator and label.
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_indicatorSize;
    int m_spacing;
};
