#pragma once

#include <QVariant>

// A widget whose expensive set-up waits until it is first made visible: then, once, the property
// "_initializing_" is true while delayedInit runs, and the widget is shown only after it.
template<typename Base> class KLiteUiDelayInit : public Base
{
public:
    using Base::Base;

    void setVisible(bool visible) override
    {
        if (visible && !m_delayInitDone) {
            m_delayInitDone = true;
            this->setProperty("_initializing_", true);
            delayedInit();
            this->setProperty("_initializing_", false);
        }
        Base::setVisible(visible);
    }

protected:
    virtual void delayedInit() = 0;

private:
    bool m_delayInitDone = false;
};
