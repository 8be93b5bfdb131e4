/*
 * Declares a title bar that recolours itself on skin events and leaves the closing to whoever
 * connects to its signal.
 */
#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

class KSvgPushButton;
class PanelSkin;
class QLabel;

// The title line of the overlay panels: a title and a close button.
class PvFilterTitleBar : public QWidget
{
    Q_OBJECT

public:
    PvFilterTitleBar(const PanelSkin &skin, QWidget *parent);
    ~PvFilterTitleBar() override;

    QLabel *titleLabel() const { return m_titleLabel; }
    KSvgPushButton *closeButton() const { return m_closeButton; }

signals:
    // Emitted for each click of the close button.
    void closeClicked();

protected:
    bool event(QEvent *event) override;

private:
    void applyColours();

    // A reference, so the skin must outlive the bar.
    const PanelSkin &m_skin;
    SkinWidgetHandle m_skinHandle;
    QLabel *m_titleLabel = nullptr;
    KSvgPushButton *m_closeButton = nullptr;
};
