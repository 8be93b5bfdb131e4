#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

// The base of panels that follow the skin: it is in the set of skinned widgets for life and
// turns the skin-changed event into one call of applySkin.
class SkinWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SkinWidget(QWidget *parent = nullptr);
    ~SkinWidget() override;

protected:
    bool event(QEvent *event) override;
    // Subclasses reload their skin colours and icons here; the base has none.
    virtual void applySkin();

private:
    SkinWidgetHandle m_skinHandle;
};
