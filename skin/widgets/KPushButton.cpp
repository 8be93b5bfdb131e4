/*
 * Keeps a button's look values and hands them to the style at each paint. Construction registers
 * the widget with the skin and then sets the defaults in initialSetUp; the destructor takes the
 * registration back. The setters only store, so a later change shows at the next paint that
 * something else causes.
 */
#include "skin/widgets/KPushButton.h"

#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinIcons.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

namespace skin {

KPushButton::KPushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    registerSkinWidget(m_skinHandle, this);
    initialSetUp();
}

// A string literal picks this constructor over the QString one, so a caption must be passed as a
// QString.
KPushButton::KPushButton(const char *iconName, QWidget *parent)
    : QPushButton(parent)
{
    registerSkinWidget(m_skinHandle, this);
    m_iconName = QString::fromUtf8(iconName);
    initialSetUp();
    // Has to follow initialSetUp, which sets the width to 1.
    m_borderWidth = 0;
}

KPushButton::~KPushButton()
{
    unregisterSkinWidget(m_skinHandle);
}

void KPushButton::initialSetUp()
{
    m_iconSpacing = 4;
    m_borderWidth = 1;
    m_alignmentKind = 0;
    m_skinOption = findPushButtonOption(applicationOptionRoot(), QByteArray());
}

void KPushButton::setIconName(const QString &name)
{
    m_iconName = name;
}

void KPushButton::setSkinOption(const char *name)
{
    m_skinOption = findPushButtonOption(applicationOptionRoot(), QByteArray(name));
}

void KPushButton::setBorderWidth(int borderWidth)
{
    m_borderWidth = borderWidth;
}

void KPushButton::setStyleMetrics(double cornerRadiusX, double cornerRadiusY)
{
    m_cornerRadiusX = cornerRadiusX;
    m_cornerRadiusY = cornerRadiusY;
}

// The skin change is consumed here and does not reach QPushButton; other events pass through.
bool KPushButton::event(QEvent *event)
{
    // The icon would be set again from its name here; the library's icon lookup gives none.
    if (event->type() == KEvent::kSkinChanged)
        return true;
    return QPushButton::event(event);
}

void KPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    // Fills in Qt's own part, such as text and state; takeButtonLook then adds the skin's values.
    initStyleOption(&option);
    option.takeButtonLook(*this, m_borderWidth, m_iconSpacing, m_alignmentKind, m_skinOption);
    style()->drawControl(PhotoStyleElement::CE_KPushButton, &option, &painter, this);
}

} // namespace skin
