/*
 * Provides a content widget that either stays see-through or fills itself with a colour from the
 * skin. The two flags are read at each paint, and backgroundColour looks the colour up afresh each
 * time, so a changed flag or skin shows at the next repaint. The setters do not ask for that
 * repaint themselves.
 */
#include "skin/widgets/PScrollAreaWidget.h"

#include "skin/options/KSkinOption.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/style/PhotoStyleHost.h"

#include <QPainter>
#include <QVariant>

PScrollAreaWidget::PScrollAreaWidget(QWidget *parent, bool)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

PScrollAreaWidget::~PScrollAreaWidget() = default;

void PScrollAreaWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_transparent) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::transparent);
        return;
    }
    const QColor background = backgroundColour();
    // An invalid colour is skipped because the lookup can come back without an option.
    if (background.isValid())
        painter.fillRect(rect(), background);
    // Ends this painter before the base handler runs, so that it is no longer active on the
    // widget.
    painter.end();
    QWidget::paintEvent(event);
}

// An invalid colour while the application has no option tree: the area then stays unfilled.
QColor PScrollAreaWidget::backgroundColour() const
{
    PhotoStyleHost *host = PhotoStyleHost::current();
    const PhotoOptionRoot *root = host ? host->skinTable() : nullptr;
    const QByteArray name = m_fullScreenBackground ? QByteArrayLiteral("FullScreenImageArea")
                                                   : QByteArrayLiteral("ImageArea");
    const skin::KSkinOption *option = root ? skin::findOption(root, name) : nullptr;
    return option ? option->property("background").value<QColor>() : QColor();
}
