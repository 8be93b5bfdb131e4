/*
 * Keeps one process-wide table from style name to maker, which every operation reaches through the
 * same accessor and reads or changes under its lock. The table stores bare pointers, so a maker
 * has to be unregistered before it is destroyed.
 */
#include "platform/suite/KStyleFactory.h"

#include "platform/suite/KStyleFactoryItemBase.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Registry
{
    QMutex lock;
    QMap<QString, KStyleFactoryItemBase *> items;
};

// Built on first use, so makers registered from other static initialisers find it ready, and it
// outlives every registration object built after it.
Registry &registry()
{
    static Registry instance;
    return instance;
}

QString keyOf(const QString &name)
{
    // Every lookup and change goes through this key, so "Fusion" and "fusion" are the same entry.
    return name.toLower();
}

} // namespace

bool KStyleFactory::registerCommand(KStyleFactoryItemBase *item)
{
    if (!item)
        return false;
    Registry &reg = registry();
    QMutexLocker locker(&reg.lock);
    const QString key = keyOf(item->name());
    // The first maker of a name stays; a later one is refused, not swapped in.
    if (reg.items.contains(key))
        return false;
    reg.items.insert(key, item);
    return true;
}

void KStyleFactory::unregisterCommand(KStyleFactoryItemBase *item)
{
    if (!item)
        return;
    Registry &reg = registry();
    QMutexLocker locker(&reg.lock);
    const QString key = keyOf(item->name());
    // The pointer is compared too, so a maker that was refused as a duplicate cannot remove the
    // one that holds its name.
    if (reg.items.value(key) == item)
        reg.items.remove(key);
}

QStyle *KStyleFactory::create(const QString &name)
{
    Registry &reg = registry();
    QMutexLocker locker(&reg.lock);
    const KStyleFactoryItemBase *item = reg.items.value(keyOf(name));
    // The maker runs with the lock held, which keeps it registered while in use. Its create() must
    // not call back into this factory, because the mutex is not recursive.
    return item ? item->create() : nullptr;
}

QStringList KStyleFactory::keys()
{
    Registry &reg = registry();
    QMutexLocker locker(&reg.lock);
    QStringList names;
    // Names come back in their registered spelling, ordered by their lower-case keys.
    for (const KStyleFactoryItemBase *item : qAsConst(reg.items))
        names << item->name();
    return names;
}
