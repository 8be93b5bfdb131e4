#pragma once

#include <QString>
#include <QStringList>

namespace corvolite {

// Names one product's settings key: "SOFTWARE\<vendor>\<product>" and the sub-keys of path.
struct ProductRegRecord
{
    int machine = 0; // non-zero: the machine branch; zero: the current user's
    QString vendor;
    QString product;
    QStringList path;

    bool operator<(const ProductRegRecord &other) const;
};

QString productSubkey(const ProductRegRecord &record);
// "/" + machine + "/" + key: the order of records in the switch cache.
QString productKeyText(const ProductRegRecord &record);

} // namespace corvolite
