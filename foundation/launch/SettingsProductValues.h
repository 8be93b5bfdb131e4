#pragma once

#include "foundation/launch/ProductValueStore.h"

namespace corvolite {

// The product values in the suite's settings files: the user's file for the user branch, the
// system-wide one for the machine branch.
class SettingsProductValues : public ProductValueStore
{
public:
    QVariant value(ProductBranch branch, const QString &key, const QString &name) const override;
    bool setValue(ProductBranch branch, const QString &key, const QString &name,
                  const QString &text) override;
};

} // namespace corvolite
