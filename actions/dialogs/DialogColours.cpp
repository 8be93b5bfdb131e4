/*
 * Finds a colour by option and property name in the application's option tree, and can format it
 * for a style sheet; a missing tree, option or property gives an invalid colour, which textStyle
 * still formats.
 */
#include "actions/dialogs/DialogColours.h"

#include "foundation/helpers/TextHelpers.h"
#include "skin/options/KSkinOption.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/widgets/SkinIcons.h"

#include <QVariant>

QColor DialogColours::colour(const char *option, const char *property)
{
    const QObject *root = applicationOptionRoot();
    const skin::KSkinOption *found = root ? skin::findOption(root, QByteArray(option)) : nullptr;
    return found ? found->property(property).value<QColor>() : QColor();
}

QString DialogColours::textStyle(const char *option, const char *property)
{
    return QStringLiteral("color:") + colorToRgbaString(colour(option, property));
}
