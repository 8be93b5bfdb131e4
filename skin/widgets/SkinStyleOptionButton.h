#pragma once

#include <QFont>
#include <QMargins>
#include <QStyleOptionButton>

namespace skin {
class KSkinOptionPushButton;
}

// What a skinned button hands to the application style when it asks for one of the program's
// button elements: Qt's button option followed by the skin values the style paints with.
class SkinStyleOptionButton : public QStyleOptionButton
{
public:
    SkinStyleOptionButton()
    {
        version = 1;
        type = SO_Button;
        font.setFamily(QStringLiteral("Microsoft YaHei"));
    }

    QMargins contentsMargins;
    skin::KSkinOptionPushButton *skinOption = nullptr;
    int contentMode = 0;
    int borderWidth = 1;
    int spacing = 0;
    QFont font;
};
