#include "skin/options/KSkinOption.h"

namespace {

// Root properties are declared under both spellings of the pointer type, and theme loading sets
// gradients through QVariant, so the names must be known before the first property access.
void registerOptionMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<skin::KSkinOption *>("skin::KSkinOption*");
        qRegisterMetaType<skin::KSkinOption *>("KSkinOption*");
        qRegisterMetaType<QLinearGradient>("QLinearGradient");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

skin::KSkinOption::KSkinOption(QObject *parent)
    : QObject(parent)
{
    registerOptionMetaTypes();
}
