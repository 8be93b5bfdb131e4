#pragma once

#include <QWidget>

class KSvgPushButton;
class PanelSkin;
class PvFilterTitleBar;
class QGraphicsDropShadowEffect;
class QVBoxLayout;

// The base of the browser's large overlay panels: a frameless child laid over its parent and
// centred in it on every show, a rounded card with a title bar, the subclass's content and a
// cancel and an OK button. Closing only hides it, so callers build it once and show it again.
// Kind 0 is a settings panel ("save setting"), any other kind a chooser ("ok").
class PvMBaseWidget : public QWidget
{
    Q_OBJECT

public:
    PvMBaseWidget(const PanelSkin &skin, int kind, QWidget *parent);
    ~PvMBaseWidget() override;

    PvFilterTitleBar *titleBar() const { return m_titleBar; }
    KSvgPushButton *cancelButton() const { return m_cancelButton; }
    KSvgPushButton *okButton() const { return m_okButton; }

protected:
    // Builds title bar, content and buttons; subclasses call it at the end of their constructors.
    void initView();
    // Adds the subclass's content between the title bar and the buttons.
    virtual void initContent(QVBoxLayout *layout);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

    const PanelSkin &m_skin;

protected slots:
    virtual void onOk() = 0;

private:
    KSvgPushButton *makeButton(const char *option, int spacing, const QFont &font);

    QGraphicsDropShadowEffect *m_shadow = nullptr;
    const int m_shadowMargin;
    PvFilterTitleBar *m_titleBar = nullptr;
    KSvgPushButton *m_cancelButton = nullptr;
    KSvgPushButton *m_okButton = nullptr;
    const int m_kind;
};
