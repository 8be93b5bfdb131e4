#pragma once

#include <QStringList>

class KStyleFactoryItemBase;
class QStyle;

// The registry of named style makers. Libraries register their makers while they load and
// remove them before they unload; names match without regard to case, as Qt's style names do.
// The registry does not own the makers. Safe to use from any thread, also during static
// initialisation.
class KStyleFactory
{
public:
    // False when the item is null or a maker of that name is registered already.
    static bool registerCommand(KStyleFactoryItemBase *item);
    // Removes the item if it is the registered maker of its name.
    static void unregisterCommand(KStyleFactoryItemBase *item);

    // A new style of that name, owned by the caller; null when no maker has the name.
    static QStyle *create(const QString &name);
    static QStringList keys();
};
