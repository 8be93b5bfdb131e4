#pragma once

#include <QStyle>

// The program's own style elements. The widgets that request them and PhotoStyle, which draws
// them, must agree on these numbers.
namespace PhotoStyleElement {

constexpr QStyle::ControlElement CE_SkinPushButton = QStyle::ControlElement(0xF8000007);
constexpr QStyle::ControlElement CE_SkinUnderlineButton = QStyle::ControlElement(0xF8000008);
constexpr QStyle::ControlElement CE_SkinMenuItem = QStyle::ControlElement(0xF8000009);
constexpr QStyle::ControlElement CE_SkinTabButton = QStyle::ControlElement(0xF800000B);
constexpr QStyle::ControlElement CE_SkinCheckLabel = QStyle::ControlElement(0xF800000C);
constexpr QStyle::ControlElement CE_KPushButton = QStyle::ControlElement(QStyle::CE_CustomBase + 3);

constexpr QStyle::PrimitiveElement PE_SkinMenuFrame = QStyle::PrimitiveElement(0x17000001);
constexpr QStyle::PrimitiveElement PE_SkinMenuPanel = QStyle::PrimitiveElement(0x17000002);
constexpr QStyle::PrimitiveElement PE_ShadowBorder
    = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 1);

} // namespace PhotoStyleElement
