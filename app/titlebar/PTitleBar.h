#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QColor>
#include <QWidget>

class KSvgPushButton;
class PhotoSkinHost;
class QHBoxLayout;
class QLabel;

// The base of the program's title bars, which stand in for the native caption of a frameless
// window: the logo, the minimise, maximise/restore and close buttons, and the answers that let the
// window be dragged by its caption. The title bar sits on its window (the parent) and watches it
// to keep the maximise button in step with the window state; its buttons only ask, and the
// window that takes the requests decides what happens.
//
// A subclass fills the left and centre parts and calls initUI once. GUI thread only.
class PTitleBar : public QWidget
{
    Q_OBJECT

public:
    PTitleBar(PhotoSkinHost &skin, QWidget *parent);
    ~PTitleBar() override;

    // Lays the parts out: left part, centre part, window buttons.
    virtual void initUI();
    virtual QColor backgroundColor() const;

    QLabel *logoLabel() const { return m_logoLabel; }
    QWidget *titleLabel() const { return m_titleLabel; }
    KSvgPushButton *minimizeButton() const { return m_minimizeButton; }
    KSvgPushButton *maximizeButton() const { return m_maximizeButton; }
    KSvgPushButton *closeButton() const { return m_closeButton; }

signals:
    void minimizeRequested();
    void maximizeRequested();
    void closeRequested();

public slots:
    void onClose();

protected:
    virtual void addLeftPart(QHBoxLayout *layout) = 0;
    virtual void addCenterPart(QHBoxLayout *layout) = 0;
    virtual void addWindowButtons(QHBoxLayout *layout);
    // Re-reads the skin: the logo and the maximise button.
    virtual void refreshSkin();
    // Asks the window to close.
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
    PhotoSkinHost &m_skin;

private:
    KSvgPushButton *createWindowButton(const char *skinOption, const QString &toolTip,
                                       const char *spyName);

    SkinWidgetHandle m_skinHandle;
    // The logo and the window-button icons are set when the bar is first shown; from then on
    // they follow the skin-change event.
    bool m_shownOnce = false;
};
