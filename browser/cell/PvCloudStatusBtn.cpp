/*
 * Paints a translucent disc across the whole button and lets the base class draw the icon on top;
 * a skin change sets the disc's colour back to its default before the base class handles the
 * event.
 */
#include "browser/cell/PvCloudStatusBtn.h"

#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"

#include <QPainter>
#include <QVariant>

PvCloudStatusBtn::PvCloudStatusBtn(QWidget *parent)
    : KSvgPushButton("", QSize(dpiScaled(24), dpiScaled(24)), 2, parent)
{
    setFixedSize(dpiScaled(24), dpiScaled(24));
    setIconSize(QSize(dpiScaled(16), dpiScaled(16)));
    setSkinOption("PushButtonNoBg");
    setBorderWidth(0);
    setProperty("qtspyName", QStringLiteral("PvFilesListWidget_CloudStatusBtn"));
    hide();
}

bool PvCloudStatusBtn::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged)
        m_background = defaultBackground();
    return KSvgPushButton::event(event);
}

void PvCloudStatusBtn::paintEvent(QPaintEvent *)
{
    {
        // The block ends this painter before paintButton runs, because Qt allows one active
        // painter on a widget at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawEllipse(rect());
    }
    paintButton();
}
