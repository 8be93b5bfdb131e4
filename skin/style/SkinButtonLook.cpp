/*
 * Collects the values a button is painted with by testing the widget against each known button
 * class and copying what that class offers. A null widget fails every cast and gets the defaults.
 */
#include "skin/style/SkinButtonLook.h"

#include "skin/widgets/KPushButton.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/UnderLinePushButton.h"

#include <QVariant>

SkinButtonLook SkinButtonLook::of(const QWidget *widget)
{
    SkinButtonLook look;
    if (const auto *button = qobject_cast<const KSvgPushButton *>(widget)) {
        look.cornerRadiusX = button->cornerRadiusX();
        look.cornerRadiusY = button->cornerRadiusY();
        look.opacity = button->opacity();
        look.iconAlignLeft = button->iconAlignLeft();
        look.extraMode = button->extraMode();
        look.backgroundIcon = button->property("backgroundIcon").value<QIcon>();
    }
    // The casts are independent, not alternatives: a widget that passes several gets values from
    // each, and the radii read here replace earlier ones.
    if (const auto *library = qobject_cast<const skin::KPushButton *>(widget)) {
        look.cornerRadiusX = library->cornerRadiusX();
        look.cornerRadiusY = library->cornerRadiusY();
    }
    if (const auto *underline = qobject_cast<const UnderLinePushButton *>(widget)) {
        look.underlineVisible = underline->underlineVisible();
        look.lineMode = underline->lineMode();
    }
    return look;
}
