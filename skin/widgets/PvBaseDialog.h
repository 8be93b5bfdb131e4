#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// The dialog base: a plain white dialog that the user drags by any point no child takes, placed
// once, at its first show, over its parent (or the main window) and inside the screen's available
// area. Later shows leave the place to the user. GUI thread only.
class PvBaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PvBaseDialog(QWidget *parent = nullptr);

    // Where a dialog of that size goes at its first show. With a reference (the reference
    // widget's rectangle in global coordinates) it is centred over it and kept inside available,
    // the available area of the reference's screen: scale x 25 pixels from the left and right
    // edges, none above the top, scale x 36 above the bottom. Without one it is centred in
    // available, the primary screen's available area.
    static QPoint placement(const std::optional<QRect> &reference, const QRect &available,
                            const QSize &size, double scale);

protected:
    // Whether the next show places the dialog again; a tip that must come back over its parent
    // at every show sets it before each.
    void setPlaceOnShow(bool place) { m_placeOnShow = place; }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *referenceWidget() const;

    bool m_dragging = false;
    QPoint m_pressPoint;
    bool m_placeOnShow = true;
};
