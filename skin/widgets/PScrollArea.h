#pragma once

#include <QScrollArea>

// The scroll area of the picture grids and lists. It notes when the user has scrolled it by
// hand, so that the owner can stop moving it on its own.
class PScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit PScrollArea(QWidget *parent = nullptr);
    ~PScrollArea() override;

    // 1 once a wheel turn or a press on the vertical scroll bar reached the area; never reset here.
    int userScrolled() const { return m_userScrolled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_userScrolled = 0;
};
