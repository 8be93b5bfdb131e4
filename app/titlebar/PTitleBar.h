#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QColor>
#include <QWidget>

class KSvgPushButton;
class QHBoxLayout;
class QLabel;

// The base of the program's title bars, which stand in for the native caption of a frameless
// window: the logo, the minimise, maximise/restore and close buttons, and the answers that let the
// window be dragged by its caption. The title bar sits on its window (the parent) and watches it
// to keep the maximise button in step with the window state.
//
// A subclass fills the left and centre parts and calls initUI once. GUI thread only.
class PTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit PTitleBar(QWidget *parent);
    ~PTitleBar() override;

    // Lays the parts out: left part, centre part, window buttons.
    virtual void initUI();
    virtual QColor backgroundColor() const;

    QLabel *logoLabel() const { return m_logoLabel; }
    QWidget *titleLabel() const { return m_titleLabel; }
    KSvgPushButton *minimizeButton() const { return m_minimizeButton; }
    KSvgPushButton *maximizeButton() const { return m_maximizeButton; }
    KSvgPushButton *closeButton() const { return m_closeButton; }

public slots:
    void onClose();

protected:
    virtual void addLeftPart(QHBoxLayout *layout) = 0;
    virtual void addCenterPart(QHBoxLayout *layout) = 0;
    virtual void addWindowButtons(QHBoxLayout *layout);
    // Re-reads the skin: the logo and the maximise button.
    virtual void refreshSkin();
    // Closes the window; the event loop ends only when the window accepted the close.
    virtual void onCloseClicked();

    void updateMaximizeButton();
    // Writes the caption answer into a hit-test question; false for any other event.
    static bool answerAsCaption(QEvent *event);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QLabel *m_logoLabel = nullptr;
    QWidget *m_titleLabel = nullptr;
    KSvgPushButton *m_minimizeButton = nullptr;
    KSvgPushButton *m_maximizeButton = nullptr;
    KSvgPushButton *m_closeButton = nullptr;

private:
    KSvgPushButton *createWindowButton(const char *skinOption, const QString &toolTip,
                                       const char *spyName);

    SkinWidgetHandle m_skinHandle;
};
