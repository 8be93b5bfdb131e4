/*
 * Checks that a user id is short and plain enough to serve as a file or folder name.
 */
#include "platform/suite/IAccount.h"

namespace Ledgergate {

bool IAccount::isUsableUserId(const QString &userId)
{
    if (userId.isEmpty() || userId.size() > 64)
        return false;
    for (const QChar c : userId) {
        // Explicit ASCII ranges keep out letters of other scripts, and "." and "/" fail too, so no
        // id can form a path such as "..".
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')
            || c == QLatin1Char('-');
        if (!plain)
            return false;
    }
    return true;
}

} // namespace Ledgergate
