#pragma once

#include <QLabel>

class PvTileToolBarTip;

// A small grey label that shows a tool-tip window of its own while the pointer is over it, for
// values that do not fit. The tip is made on the first setTileToolBarTipText. GUI thread only.
class PvTileToolLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PvTileToolLabel(QWidget *parent = nullptr);
    ~PvTileToolLabel() override;

    void setTileToolBarTipText(const QString &text);
    // Null until a tip text was first set; owned by the label.
    PvTileToolBarTip *tip() const { return m_tip; }

protected:
    bool event(QEvent *event) override;

private:
    void showTip();

    PvTileToolBarTip *m_tip = nullptr;
};
