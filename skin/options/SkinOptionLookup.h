#pragma once

#include <QByteArray>

class QObject;

namespace skin {

class KSkinOption;
class KSkinOptionMenuItem;
class KSkinOptionPushButton;
class KSkinOptionRoot;

// Finding an option by the name a widget or a theme file gives. A name that is no property of the
// root, or a property that holds no option, gives null.
KSkinOption *findOption(const QObject *root, const QByteArray &name);

// The push-button option of that name; the root's general PushButton when the name finds none.
// Null only without a root.
KSkinOptionPushButton *findPushButtonOption(const KSkinOptionRoot *root, const QByteArray &name);

// The menu-item option of that name; the fallback (the menu's default option) when it finds none.
KSkinOptionMenuItem *findMenuItemOption(const QObject *root, const QByteArray &name,
                                        KSkinOptionMenuItem *fallback);

} // namespace skin
