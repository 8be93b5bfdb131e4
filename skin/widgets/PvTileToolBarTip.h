#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// The rounded tool-tip window of a PvTileToolLabel: one line of text, as wide as the text needs,
// in the colours of the skin's tool tips. GUI thread only.
class PvTileToolBarTip : public QWidget
{
    Q_OBJECT

public:
    explicit PvTileToolBarTip(QWidget *parent = nullptr);
    ~PvTileToolBarTip() override;

    QString text() const { return m_text; }
    // Keeps the text and fits the tip's width to it.
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
};
