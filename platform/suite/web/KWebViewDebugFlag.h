#pragma once

// Whether web debugging is on for this run: PHOTOLUMIGRID_WEB_DEBUG=1 in the environment. Pages
// may then be loaded from a developer's own address.
namespace KWebViewDebugFlag {

bool IsEnableWebDebug();

} // namespace KWebViewDebugFlag
