#pragma once

#include <QString>
#include <QVariant>

namespace corvolite {

// Which branch of the suite's settings a value lives in: the user's own, or the machine-wide one
// that the installer writes.
enum class ProductBranch { CurrentUser, Machine };

// The suite's registry-style values ("Software\Talmere\Vedevu\6.0\Common" + "InstallRoot") as
// the launch library reads them. The key keeps its registry form; the store maps it.
class ProductValueStore
{
public:
    virtual ~ProductValueStore() = default;
    // The stored value as it is (any type), or an invalid QVariant when absent.
    virtual QVariant value(ProductBranch branch, const QString &key, const QString &name) const = 0;
    virtual bool setValue(ProductBranch branch, const QString &key, const QString &name,
                          const QString &text)
        = 0;
};

} // namespace corvolite
