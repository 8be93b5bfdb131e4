#pragma once

#include "app/titlebar/PCommonTitleBar.h"

class PMultiControl;
class PvLoginButton;

// The main window's title bar: the logo and the program's title on the left, the account button
// and the "more" button on the right, then the window buttons. The account button stays visible
// at every width. A skin switch recolours the title and sets the logo again; no item is rebuilt.
class PMultiTitleBar : public PCommonTitleBar
{
    Q_OBJECT

public:
    // control: the picture controller; its viewDelayInit() starts the delayed layout step.
    PMultiTitleBar(PhotoContext &context, PMultiControl *control, QWidget *parent);

    PvLoginButton *loginButton() const { return m_loginButton; }

protected:
    void addLeftPart(QHBoxLayout *layout) override;
    void addCenterPart(QHBoxLayout *layout) override;
    void refreshSkin() override;

private:
    PMultiControl *m_control = nullptr;
    PvLoginButton *m_loginButton = nullptr;
};
