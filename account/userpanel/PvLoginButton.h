#pragma once

#include "account/userpanel/PvLoginButtonServices.h"
#include "skin/widgets/SkinWidget.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>

class PvAccountButton;
class PvLineLabel;
class PvWebUserPanel;

// The title bar's account area: "Login Now" while nobody is logged in, the user's round picture
// once someone is. Pointing at either drops down the account panel; a click on the picture opens
// the suite's user centre, or the sign-in while logged out; "Login Now" asks for the sign-in. It
// follows the login manager and the skin. GUI thread only.
class PvLoginButton : public SkinWidget
{
    Q_OBJECT

public:
    // controller: the window's controller; its "switchTitle(int)", where it has one, sets the
    // separator. position: the placement in the reports, the title bar's is 0.
    PvLoginButton(const PvLoginButtonServices &services, QObject *controller, int position,
                  QWidget *parent);
    ~PvLoginButton() override;

    PvAccountButton *avatarButton() const { return m_avatarButton; }
    PvAccountButton *loginNowButton() const { return m_loginNowButton; }
    PvLineLabel *separator() const { return m_separator; }
    // Null until the first pointing or press, and again once the panel destroyed itself.
    PvWebUserPanel *panel() const;

    // The location text of the reports: "1" for placement 1, "2" for every other.
    static QString positionTypeString(int position);

public slots:
    void onBtnUserLoginClicked();
    void onLogined();
    void onLogouted();
    void onUserInfoReady(const QIcon &picture);
    void onAccountSdkInited();
    void updateControlMode(int mode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void applySkin() override;

private:
    void buildParts();
    void connectSources(QObject *controller);
    void ensurePanel();
    void onLoginNowClicked();
    void askForLogin();
    void fullLookUpdate();
    void updateIcon();
    void updateIconByDefault();
    void updateSkin();
    void setAvatar(const QIcon &picture, int radius);
    void report(const char *action, int kind);
    QIcon defaultAvatar() const;

    const PvLoginButtonServices &m_services;
    PvAccountButton *m_avatarButton = nullptr;
    QPointer<PvWebUserPanel> m_panel;
    PvAccountButton *m_loginNowButton = nullptr;
    PvLineLabel *m_separator = nullptr;
    int m_position = 0;
    int m_accountState = 0;
    QTimer m_refreshTimer;
    bool m_lookUpdated = false;
};
