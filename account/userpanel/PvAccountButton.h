#pragma once

#include "account/userpanel/PvPosition.h"
#include "skin/widgets/HoverTipPushButton.h"

// One of the title bar's account buttons: the avatar or "Login Now", each dropping down the
// account panel as its tip.
class PvAccountButton : public HoverTipPushButton, public PvPosition
{
public:
    using HoverTipPushButton::HoverTipPushButton;
};
