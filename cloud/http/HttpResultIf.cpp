/*
 * Holds the default validity check and the number conversion the result classes share.
 */
#include "cloud/http/HttpResultIf.h"

#include <QString>

bool HttpResultIf::isValid() const
{
    return valid;
}

qint64 jsonToInt64(const QJsonValue &value)
{
    // 'f' with 0 decimals avoids an exponent, which toLongLong cannot read: 1700000000.6 becomes
    // "1700000001". A number beyond 64 bits gives 0.
    return QString::number(value.toDouble(0.0), 'f', 0).toLongLong(nullptr, 10);
}
