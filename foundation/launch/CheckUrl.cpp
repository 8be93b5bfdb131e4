/*
 * Matches the whole URL against one anchored pattern, so even a trailing line feed fails.
 */
#include "foundation/launch/CheckUrl.h"

#include <QRegularExpression>

namespace corvolite {

bool checkUrl(const QString &url)
{
    static const QRegularExpression openRequest(
        QStringLiteral("\\Azoasorrel:////type=open&fileid=[0-9]{1,19}/\\z"));
    return openRequest.match(url).hasMatch();
}

} // namespace corvolite
