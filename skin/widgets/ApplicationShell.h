#pragma once

#include <QString>

class QWidget;

// What the dialog and panel bases of the skin kit ask of the application shell. The program's
// application object implements it; the skin kit finds it as the running application and
// cannot reach the shell otherwise. GUI thread only.
class ApplicationShell
{
public:
    virtual ~ApplicationShell() = default;

    // The main window; null before it exists.
    virtual QWidget *mainWindow() const = 0;
    // The name usage events give an entry point that no table names.
    virtual QString defaultEntryName() const = 0;

    // The running application object when it is a shell; null otherwise (a plain test
    // application, or none).
    static ApplicationShell *ofApplication();
};
