#pragma once

#include <QLabel>

// The thin separator line of the browser, its panels and the login area. The kind chosen at
// construction fixes where the line runs and its colour; most kinds follow the light or the dark
// skin, and onDark forces the dark look of those drawn on a dark background. Clicks on the line
// are swallowed so that they reach neither the label nor what lies under it. GUI thread only.
class PvLineLabel : public QLabel
{
    Q_OBJECT

public:
    PvLineLabel(QWidget *parent, int kind, bool onDark = false);
    ~PvLineLabel() override;

    int kind() const { return m_kind; }
    bool onDark() const { return m_onDark; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_kind = 0;
    bool m_onDark = false;
};
