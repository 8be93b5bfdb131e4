/*
 * Resolves option names through Qt's property system. findOption reads the named property and
 * narrows its value to an option; the two typed finders narrow that result again, so a name that
 * leads to an option of another kind ends in the fallback, just like an unknown name.
 */
#include "skin/options/SkinOptionLookup.h"

#include "skin/options/KSkinOptionRoot.h"

#include <QVariant>

skin::KSkinOption *skin::findOption(const QObject *root, const QByteArray &name)
{
    if (!root || name.isEmpty())
        return nullptr;
    const QVariant value = root->property(name.constData());
    if (!value.isValid())
        return nullptr;
    // Properties declared under either spelling of the pointer type hold a QObject pointer; any
    // other value is not an option.
    QObject *object = nullptr;
    if (QMetaType::typeFlags(value.userType()) & QMetaType::PointerToQObject)
        object = value.value<QObject *>();
    else if (value.canConvert<skin::KSkinOption *>())
        object = value.value<skin::KSkinOption *>();
    // The cast gives null both for a null pointer and for a QObject of an unrelated class.
    return qobject_cast<skin::KSkinOption *>(object);
}

skin::KSkinOptionPushButton *skin::findPushButtonOption(const KSkinOptionRoot *root,
                                                        const QByteArray &name)
{
    if (!root)
        return nullptr;
    if (auto *button = qobject_cast<KSkinOptionPushButton *>(findOption(root, name)))
        return button;
    return root->pushButton();
}

skin::KSkinOptionMenuItem *skin::findMenuItemOption(const QObject *root, const QByteArray &name,
                                                    KSkinOptionMenuItem *fallback)
{
    // A null root is allowed here: findOption answers null and the fallback is returned, which may
    // itself be null.
    if (auto *menu = qobject_cast<KSkinOptionMenuItem *>(findOption(root, name)))
        return menu;
    return fallback;
}
