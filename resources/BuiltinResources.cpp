#include "resources/BuiltinResources.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE names a function of the global namespace, so it cannot live in a namespace.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

void registerBuiltinResources()
{
    static std::once_flag once;
    std::call_once(once, initIconResources);
}
