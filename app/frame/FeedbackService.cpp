/*
 * Turns an announcement into one log record holding the product key and the names of the values,
 * not their contents.
 */
#include "app/frame/FeedbackService.h"

#include "foundation/core/LogFacade.h"

#include <QStringList>

void FeedbackService::announce(const QString &productKey, const QMap<QString, QString> &values)
{
    logWriteFmt(3, "", 0, "FeedbackService::announce", "photo", "feedback[product:%s][%s]",
                qUtf8Printable(productKey), qUtf8Printable(QStringList(values.keys()).join(',')),
                kLogEnd);
}
