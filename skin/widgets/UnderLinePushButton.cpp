/*
 * Holds the underline state and leaves the drawing to the style, which gets the filled option and
 * the button itself.
 */
#include "skin/widgets/UnderLinePushButton.h"

#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QEvent>
#include <QPainter>

// The line's starting state is the opposite of the hover flag: with underlineOnHover true it stays
// hidden until the first Enter.
UnderLinePushButton::UnderLinePushButton(QWidget *parent, bool underlineOnHover)
    : KSvgPushButton(parent)
    , m_underlineVisible(!underlineOnHover)
    , m_underlineOnHover(underlineOnHover)
{
    setBorderWidth(0);
}

void UnderLinePushButton::setUnderlineVisible(bool visible)
{
    m_underlineVisible = visible;
}

void UnderLinePushButton::setLineMode(int mode)
{
    m_lineMode = mode;
}

bool UnderLinePushButton::event(QEvent *event)
{
    // The flag changes before the base class handles the event, so whatever that does in response
    // already finds the new state.
    if (m_underlineOnHover && isEnabled()) {
        if (event->type() == QEvent::Enter)
            m_underlineVisible = true;
        else if (event->type() == QEvent::Leave)
            m_underlineVisible = false;
    }
    return KSvgPushButton::event(event);
}

void UnderLinePushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(PhotoStyleElement::CE_SkinUnderlineButton, &option, &painter, this);
}
