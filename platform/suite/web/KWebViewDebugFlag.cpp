/*
 * Reads the environment at each call; only the exact value "1" counts.
 */
#include "platform/suite/web/KWebViewDebugFlag.h"

#include <QString>

namespace KWebViewDebugFlag {

bool IsEnableWebDebug()
{
    return qEnvironmentVariable("PHOTOLUMIGRID_WEB_DEBUG") == QLatin1String("1");
}

} // namespace KWebViewDebugFlag
