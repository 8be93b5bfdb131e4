/*
 * Builds a product's backslash-joined key and orders records by machine number and key, compared
 * as text with letter case counting, so machine 10 sorts before machine 2.
 */
#include "foundation/launch/ProductRegRecord.h"

namespace corvolite {

bool ProductRegRecord::operator<(const ProductRegRecord &other) const
{
    return productKeyText(*this) < productKeyText(other);
}

QString productSubkey(const ProductRegRecord &record)
{
    QStringList parts { QStringLiteral("SOFTWARE"), record.vendor, record.product };
    parts += record.path;
    return parts.join(QLatin1Char('\\'));
}

QString productKeyText(const ProductRegRecord &record)
{
    return QLatin1Char('/') + QString::number(record.machine) + QLatin1Char('/')
        + productSubkey(record);
}

} // namespace corvolite
