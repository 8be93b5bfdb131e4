/*
 * The constructor enters the widget in the set under m_skinHandle and the destructor passes the
 * same handle back, while event() leaves every other event to QWidget.
 */
#include "skin/widgets/SkinWidget.h"

#include "skin/application/KEvent.h"

SkinWidget::SkinWidget(QWidget *parent)
    : QWidget(parent)
{
    registerSkinWidget(m_skinHandle, this);
}

SkinWidget::~SkinWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

bool SkinWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QWidget::event(event);
}

void SkinWidget::applySkin()
{
}
