#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class KSvgPushButton;
class PhotoOptionWidgetTitle;
class QLabel;

// The title strip of the small frameless dialogs and panels: an optional icon, the title and one
// button at the right edge, on the skin's title colour. Dragging the strip (when draggable)
// moves the parent window. The button either closes (aboutToClose) or, in the switch form,
// alternates between two icons and reports each press through switchStatus. GUI thread only.
class WidgetTitle : public QWidget
{
    Q_OBJECT

public:
    // The close form: the button shows the panel's or the dialog's close icon.
    WidgetTitle(const QString &title, const QString &iconName, bool panelStyle,
                QWidget *parent = nullptr);
    // The switch form: the button starts with switchIconOff; the strip is draggable.
    WidgetTitle(const QString &title, bool panelStyle, const QString &switchIconOff,
                const QString &switchIconOn, QWidget *parent = nullptr);
    ~WidgetTitle() override;

    void setDraggable(bool draggable);
    bool isDraggable() const { return m_draggable; }
    // A valid size shows the title icon recoloured at that size instead of the skin picture.
    void setIconSize(const QSize &size);

    KSvgPushButton *button() const { return m_button; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }

signals:
    void aboutToClose();
    void switchStatus(bool state);

public slots:
    void triggerSwicthStatus();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    WidgetTitle(bool panelStyle, QWidget *parent);
    void setUpLayout(const QString &title, const QString &buttonIcon);
    void refreshSkin();

    PhotoOptionWidgetTitle *m_option = nullptr;
    KSvgPushButton *m_button = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_switchState = false;
    bool m_draggable = false;
    QString m_iconName;
    QString m_switchIconOff;
    QString m_switchIconOn;
    QSize m_iconSize;
    SkinWidgetHandle m_skinHandle;
};
