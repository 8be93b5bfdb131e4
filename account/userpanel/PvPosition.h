#pragma once

// Two position values a window or button of the account area carries; nothing reads them yet.
class PvPosition
{
public:
    virtual ~PvPosition() = default;
    virtual void setFirstValue(int value) { m_firstValue = value; }
    virtual void setSecondValue(int value) { m_secondValue = value; }

protected:
    int m_firstValue = 0;
    int m_secondValue = 0;
};
