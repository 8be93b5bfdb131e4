#pragma once

#include "account/userpanel/UserPanelServices.h"

class FileDomainMgr;
class PSettings;

// The account panel's services as the program gives them: programs start detached through the
// verified launch, the cloud client answers through the program's IPC gateway, the desktop is
// handed only what the runtime's URL check passes, and the page may open the hosts of the
// domain configuration. Without settings the skin name is empty. login, settings and domains
// outlive the services.
UserPanelServices programUserPanelServices(LoginState &login, const PSettings *settings,
                                           const FileDomainMgr &domains);
