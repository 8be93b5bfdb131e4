/*
 * Holds one bool for a reader option; it reads false until setBool is called.
 */
#pragma once

#include "platform/photokit/IKVarValue.h"

namespace platform {

class KitVarValue : public IKVarValue
{
public:
    bool setBool(bool value) override
    {
        m_value = value;
        return true;
    }
    bool toBool() const override { return m_value; }

private:
    bool m_value = false;
};

} // namespace platform
