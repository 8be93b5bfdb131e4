/*
 * Answers every rounded-corner request with false and touches no window.
 */
#include "platform/suite/KAeroManager.h"

bool KAeroManager::enableRoundedRadiusWindow(QWidget *, bool, bool)
{
    return false;
}
