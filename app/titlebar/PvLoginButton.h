#pragma once

#include <QWidget>

// Placeholder for the title bar's account button until the account service exists: an empty,
// unclickable area of the button's place, showing neither a login offer nor an avatar.
class PvLoginButton : public QWidget
{
    Q_OBJECT

public:
    PvLoginButton(QObject *control, int positionType, QWidget *parent);
};
