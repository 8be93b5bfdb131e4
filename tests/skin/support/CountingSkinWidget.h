/*
 * Registers itself with the skin kit for its whole lifetime and counts the skin-changed events
 * that reach it, so a test can tell whether a notification arrived.
 */
#pragma once

#include "skin/application/KEvent.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

// A skinned widget that counts the skin-changed events it receives.
class CountingSkinWidget : public QWidget
{
public:
    explicit CountingSkinWidget(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        registerSkinWidget(m_handle, this);
    }
    ~CountingSkinWidget() override { unregisterSkinWidget(m_handle); }

    SkinWidgetHandle &handle() { return m_handle; }
    int skinEvents = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == skin::KEvent::kSkinChanged) {
            ++skinEvents;
            // The event ends here as handled; QWidget does not see it.
            return true;
        }
        return QWidget::event(event);
    }

private:
    SkinWidgetHandle m_handle;
};
