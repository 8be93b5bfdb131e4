#pragma once

#include <QString>

namespace Ledgergate {

// Where the account service is and what the client keeps on this machine.
struct AccountServiceConfig
{
    // The service's https base URL; anything else is never contacted.
    QString baseUrl;
    // The only certificate authority the client trusts for the service.
    QString caFile;
    // The refresh token of the session, for the silent login at the next start.
    QString sessionFile;
    // The folder the users' pictures are saved in.
    QString avatarFolder;
    // The https base of the web service whose requests the session signs (the album service).
    QString signedServiceUrl;
    // The longest one request may take in all, however steadily its bytes come.
    int requestDeadlineMs = 30000;
};

} // namespace Ledgergate
