#pragma once

#include <QFont>
#include <QMargins>
#include <QPushButton>
#include <QStyleOptionButton>

namespace skin {
class KSkinOptionPushButton;
}

// What a skinned button hands to the application style: Qt's button option plus the look the
// widget keeps of its own. The style paints the button from these fields and the skin option.
// Like Qt's own extended options it carries a later version than its base, so the style reads
// the fields below only from a record that has them.
class SkinStyleOptionButton : public QStyleOptionButton
{
public:
    enum { Version = QStyleOptionButton::Version + 1 };

    SkinStyleOptionButton()
    {
        version = Version;
        font.setFamily(QStringLiteral("Microsoft YaHei"));
    }

    // The full record behind a button option; Qt's plain button option gets the built values
    // for the fields it lacks.
    static SkinStyleOptionButton from(const QStyleOptionButton &button)
    {
        if (button.version >= Version)
            return static_cast<const SkinStyleOptionButton &>(button);
        SkinStyleOptionButton record;
        static_cast<QStyleOptionButton &>(record) = button;
        record.version = Version;
        return record;
    }

    // Alignment kinds the style knows; any other kind lays out as 0.
    static int knownAlignmentKind(int kind) { return kind >= 0 && kind <= 3 ? kind : 0; }

    // The values every skinned push button copies after Qt's own button option. A button that
    // is not held down is never drawn sunken, although Qt marks a checked button so.
    void takeButtonLook(const QPushButton &button, int buttonBorderWidth, int iconSpacing,
                        int alignmentKind, skin::KSkinOptionPushButton *buttonSkinOption)
    {
        if (!button.isDown())
            state &= ~QStyle::State_Sunken;
        margins = button.contentsMargins();
        borderWidth = buttonBorderWidth;
        spacing = iconSpacing;
        font = button.font();
        contentMode = knownAlignmentKind(alignmentKind);
        skinOption = buttonSkinOption;
    }

    QMargins margins;
    skin::KSkinOptionPushButton *skinOption = nullptr;
    // The alignment kind: 0 lays out icon and text side by side; 1 to 3 centre both in the
    // contents.
    int contentMode = 0;
    int borderWidth = 1;
    // Between icon and text.
    int spacing = 0;
    QFont font;
};
