#pragma once

#include <QString>

// The usage event the confirmation dialogs post when the user stops a notice from showing.
class TipsDialogEvents
{
public:
    virtual ~TipsDialogEvents() = default;
    virtual void reportWindowPopup(const QString &location, const QString &action) = 0;
};
