#pragma once

#include <QString>

// What the source pane asks of the browsing view that holds it.
class SourcePaneHost
{
public:
    virtual ~SourcePaneHost() = default;
    // Asks for login and the cloud terms when needed; false when the user declined.
    virtual bool ensureCloudAgreement() = 0;
    // A hint that hides itself after a while.
    virtual void showTimedTip(const QString &text) = 0;
    // A folder's automatic backup was switched: the function panel shows the new state.
    virtual void updateBackupState(const QString &folder, bool on) = 0;
};
