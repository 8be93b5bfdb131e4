/*
 * Combines the host's answers for each suffix of a format into one.
 */
#include "skin/options/FormatAssociation.h"

#include "skin/options/SkinTileHost.h"

bool isFormatAssociated(int formatCode)
{
    SkinTileHost *host = SkinTileHost::current();
    if (!host)
        return false;
    bool associated = true;
    // The call stands left of &&, so short-circuiting cannot skip it after a miss.
    for (const QString &suffix : host->formatSuffixes(formatCode))
        associated = host->isExtensionAssociated(QLatin1Char('.') + suffix) && associated;
    return associated;
}
