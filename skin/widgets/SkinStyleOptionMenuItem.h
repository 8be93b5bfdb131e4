#pragma once

#include <QStyleOptionMenuItem>

namespace skin {
class KSkinOptionMenuItem;
}

// What a skinned menu hands to the application style for its panel, frame and items: Qt's
// menu-item option plus the menu's skin option, under a later version than its base so that the
// style reads the fields below only from a record that has them.
class SkinStyleOptionMenuItem : public QStyleOptionMenuItem
{
public:
    enum { Version = QStyleOptionMenuItem::Version + 1 };

    SkinStyleOptionMenuItem() { version = Version; }

    // The full record behind a menu-item option; Qt's plain option gets no skin option and the
    // palette's colours for disabled items.
    static SkinStyleOptionMenuItem from(const QStyleOptionMenuItem &item)
    {
        if (item.version >= Version)
            return static_cast<const SkinStyleOptionMenuItem &>(item);
        SkinStyleOptionMenuItem record;
        static_cast<QStyleOptionMenuItem &>(record) = item;
        record.version = Version;
        record.fixedDisabledColour = false;
        return record;
    }

    // Null paints with the general menu-item option.
    skin::KSkinOptionMenuItem *skinOption = nullptr;
    // Disabled items use one fixed grey instead of the palette.
    bool fixedDisabledColour = true;
};
