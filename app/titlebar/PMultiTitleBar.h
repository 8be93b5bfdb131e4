#pragma once

#include "app/titlebar/PCommonTitleBar.h"

#include <memory>

class PMultiControl;
class PvLoginButton;
struct PvLoginButtonServices;

// The main window's title bar: the logo and the program's title on the left, the account button
// and the "more" button on the right, then the window buttons. The account button stays visible
// at every width. A skin switch recolours the title and sets the logo again; no item is rebuilt.
class PMultiTitleBar : public PCommonTitleBar
{
    Q_OBJECT

public:
    // control: the picture controller; its viewDelayInit() starts the delayed layout step. The
    // account button comes with the context's account.
    PMultiTitleBar(PhotoContext &context, PMultiControl *control, QWidget *parent);
    ~PMultiTitleBar() override;

    PvLoginButton *loginButton() const { return m_loginButton; }

protected:
    void addLeftPart(QHBoxLayout *layout) override;
    void addCenterPart(QHBoxLayout *layout) override;
    void refreshSkin() override;

private:
    void addLoginButton(QHBoxLayout *layout);

    PhotoContext &m_context;
    PMultiControl *m_control = nullptr;
    std::unique_ptr<PvLoginButtonServices> m_loginServices;
    PvLoginButton *m_loginButton = nullptr;
};
