#pragma once

#include <QColor>
#include <QWidget>

// The content widget of the program's scroll areas: see-through by default, otherwise filled
// with the skin's picture-area background (the full-screen one when asked).
class PScrollAreaWidget : public QWidget
{
    Q_OBJECT

public:
    // The second argument is accepted for the callers that pass one; it changes nothing.
    explicit PScrollAreaWidget(QWidget *parent = nullptr, bool unused = false);
    ~PScrollAreaWidget() override;

    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    bool isFullScreenBackground() const { return m_fullScreenBackground; }
    void setFullScreenBackground(bool fullScreen) { m_fullScreenBackground = fullScreen; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor backgroundColour() const;

    bool m_fullScreenBackground = false;
    bool m_transparent = true;
};
