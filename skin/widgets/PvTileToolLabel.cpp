/*
 * Shows a separate tip window while the pointer is over the label. setTileToolBarTipText creates
 * and fills the tip; event() then shows it on Enter through showTip and hides it on Leave. Until a
 * text that is not empty has been set, hovering shows nothing.
 */
#include "skin/widgets/PvTileToolLabel.h"

#include "platform/suite/DpiScale.h"
#include "skin/widgets/PvTileToolBarTip.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int kFontPixelSize = 12;

} // namespace

PvTileToolLabel::PvTileToolLabel(QWidget *parent)
    : QLabel(parent)
{
    QFont labelFont;
    labelFont.setPixelSize(dpiScaled(kFontPixelSize));
    setFont(labelFont);
    setStyleSheet(QStringLiteral("color: #8C939F"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

PvTileToolLabel::~PvTileToolLabel() = default;

void PvTileToolLabel::setTileToolBarTipText(const QString &text)
{
    // One tip serves the label for life: later calls only change its text, and as a child it is
    // deleted with the label.
    if (!m_tip)
        m_tip = new PvTileToolBarTip(this);
    m_tip->setText(text);
}

bool PvTileToolLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        showTip();
        // Enter ends here, while Leave goes on to the base handling after the tip is hidden.
        return true;
    }
    if (event->type() == QEvent::Leave && m_tip)
        m_tip->hide();
    return QWidget::event(event);
}

void PvTileToolLabel::showTip()
{
    if (!m_tip || m_tip->text().isEmpty() || m_tip->isVisible())
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QPoint cursor = QCursor::pos();
    const QPoint labelTopLeft = mapToGlobal(QPoint(0, 0));
    // The tip's height is fixed in its constructor, so it is known before the first show. With
    // 1040 available, a cursor at 1020 and a height of 24, 1044 exceeds 1040, and a label top at
    // 1010 puts the tip at 986.
    const int tipHeight = m_tip->height();
    // Near the bottom of the screen the tip opens above the label rather than off the screen.
    const int y = cursor.y() + tipHeight <= available.height() ? labelTopLeft.y() + tipHeight
                                                               : labelTopLeft.y() - tipHeight;
    m_tip->move(cursor.x(), y);
    m_tip->show();
}
