#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

class PanelSkin;
class PvSizeLimitComboxWidget;
class QLabel;

// The filter's size page: "less than" and "more than" bounds. Every showing puts the stored
// bounds back, so edits that were not saved are gone when the page is shown again.
class PvFilterPicSizeWidget : public QWidget
{
    Q_OBJECT

public:
    PvFilterPicSizeWidget(const PanelSkin &skin, QWidget *parent);
    ~PvFilterPicSizeWidget() override;

    PvSizeLimitComboxWidget *lowerField() const { return m_lowerField; }
    PvSizeLimitComboxWidget *upperField() const { return m_upperField; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *makeLabel(const QString &spyName, const QString &text);
    void applyColours();

    const PanelSkin &m_skin;
    SkinWidgetHandle m_skinHandle;
    QLabel *m_lessLabel = nullptr;
    QLabel *m_moreLabel = nullptr;
    PvSizeLimitComboxWidget *m_lowerField = nullptr;
    PvSizeLimitComboxWidget *m_upperField = nullptr;
};
