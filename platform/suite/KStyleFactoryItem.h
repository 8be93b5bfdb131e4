#pragma once

#include "platform/suite/KStyleFactoryItemBase.h"

// The maker of one style class, built over no base style (its proxy picks the default one).
template<class Style> class KStyleFactoryItem : public KStyleFactoryItemBase
{
public:
    using KStyleFactoryItemBase::KStyleFactoryItemBase;

    QStyle *create() const override { return new Style(); }
};
