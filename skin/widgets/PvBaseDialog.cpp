/*
 * Gives a dialog its place, its dragging and its plain background. At a show with the place flag
 * set, showEvent fits the size, finds a reference widget and its screen, and moves the dialog to
 * what placement computes; the flag is then cleared. Dragging runs through the three mouse
 * handlers, which share the pressed point and a flag. The placement arithmetic is static and uses
 * only its arguments.
 */
#include "skin/widgets/PvBaseDialog.h"

#include "platform/suite/DpiScale.h"
#include "skin/widgets/ApplicationShell.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
constexpr double kSideMargin = 25;
constexpr double kBottomMargin = 36;
} // namespace

PvBaseDialog::PvBaseDialog(QWidget *parent)
    : QDialog(parent)
{
}

QPoint PvBaseDialog::placement(const std::optional<QRect> &reference, const QRect &available,
                               const QSize &size, double scale)
{
    if (!reference) {
        return QPoint(available.left() + (available.width() - size.width()) / 2,
                      available.top() + (available.height() - size.height()) / 2);
    }
    int x = reference->left() + (reference->width() - size.width()) / 2;
    int y = reference->top() + (reference->height() - size.height()) / 2;
    // The bounds limit the dialog's top left corner, so its own size is taken off on the right and
    // at the bottom. For an available area of 1920 x 1040 at the origin, a 400 x 300 dialog and
    // scale 1, x stays within 25 to 1495 and y within 0 to 704.
    const int leftBound = int(available.left() + kSideMargin * scale);
    const int rightBound
        = int(available.left() + available.width() - size.width() - kSideMargin * scale);
    const int bottomBound
        = int(available.top() + available.height() - size.height() - kBottomMargin * scale);
    if (x < leftBound)
        x = leftBound;
    // Checked after the left bound, so for a dialog too wide for both margins the right bound
    // decides.
    if (x > rightBound)
        x = rightBound;
    if (y < available.top())
        y = available.top();
    if (y > bottomBound)
        y = bottomBound;
    return QPoint(x, y);
}

QWidget *PvBaseDialog::referenceWidget() const
{
    if (QWidget *parent = parentWidget())
        return parent;
    const ApplicationShell *shell = ApplicationShell::ofApplication();
    return shell ? shell->mainWindow() : nullptr;
}

void PvBaseDialog::showEvent(QShowEvent *event)
{
    // QDialog's own show handling would centre the dialog again at every show.
    if (!m_placeOnShow) {
        QWidget::showEvent(event);
        return;
    }
    const QWidget *reference = referenceWidget();
    // Must come before placement, which centres and limits the dialog by its final size.
    adjustSize();
    if (!reference) {
        move(placement(std::nullopt, QGuiApplication::primaryScreen()->availableGeometry(), size(),
                       dpiScaleFactor()));
    } else {
        // The reference may be a child widget whose own position is relative to its parent, so its
        // corner is mapped to global coordinates.
        const QRect referenceRect(reference->mapToGlobal(QPoint(0, 0)), reference->size());
        const QScreen *screen
            = reference->screen() ? reference->screen() : QGuiApplication::primaryScreen();
        move(placement(referenceRect, screen->availableGeometry(), size(), dpiScaleFactor()));
    }
    m_placeOnShow = false;
}

void PvBaseDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_pressPoint = event->pos();
}

void PvBaseDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Both points are relative to the dialog. At x 100, pressed at 30 and now at 35, it moves to
    // 100 - 30 + 35 = 105, which puts the cursor back over the pressed point; the pressed point
    // therefore stays valid for the whole drag.
    if (m_dragging)
        move(pos() - m_pressPoint + event->pos());
}

void PvBaseDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void PvBaseDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#FFFFFF")));
}
