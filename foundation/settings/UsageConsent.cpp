/*
 * The null check comes first, so a caller without settings gets false.
 */
#include "foundation/settings/UsageConsent.h"

#include "foundation/settings/PSettings.h"

bool isUsageCollectionAllowed(const PSettings *settings)
{
    return settings && settings->sendInfoCollectAll();
}
