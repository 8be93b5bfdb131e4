/*
 * Forwards both process steps to free functions, which a subclass can replace by overriding.
 */
#include "cloud/ipc/SorrelClientControl.h"

#include "cloud/ipc/SorrelClientProcess.h"

bool SorrelClientControl::isRunning()
{
    return isSorrelClientRunning();
}

void SorrelClientControl::start()
{
    startSorrelZevaziApp();
}
