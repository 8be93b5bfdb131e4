#pragma once

#include "skin/widgets/KSvgPushButton.h"

#include <QString>

class PanelSkin;
class QLabel;

// One entry of a drop-down list: a text and the caller's index for it.
class PvComboxItemButton : public KSvgPushButton
{
    Q_OBJECT

public:
    PvComboxItemButton(const PanelSkin &skin, const QString &text, QWidget *parent);
    ~PvComboxItemButton() override;

    QString text() const { return m_text; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void applyColours();

    const PanelSkin &m_skin;
    SkinWidgetHandle m_skinHandle;
    QString m_text;
    QLabel *m_textLabel = nullptr;
    int m_index = 0;
};
