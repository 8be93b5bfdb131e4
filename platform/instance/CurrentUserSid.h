#pragma once

#include <QString>

namespace platform {

// The current user as sync-root registrations name users: "S-1-22-1-" and the numeric user id,
// the form Unix users take among security identifiers.
QString currentUserSidString();

} // namespace platform
