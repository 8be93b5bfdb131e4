#pragma once

#include <QLabel>

// A text label that behaves like a link: a pointing hand, its own text colours for rest, hover
// and press, and clicked() on every release. The scheme picks the colours; an unknown scheme
// keeps whatever style sheet the label already has at rest. GUI thread only.
class PvPhotoTipsLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PvPhotoTipsLabel(QWidget *parent = nullptr, int scheme = 0);
    ~PvPhotoTipsLabel() override;

    int scheme() const { return m_scheme; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showRestColour();

    int m_scheme = 0;
};
