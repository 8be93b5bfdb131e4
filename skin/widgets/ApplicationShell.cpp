/*
 * Casts the application object at run time with dynamic_cast, because ApplicationShell is not a
 * QObject.
 */
#include "skin/widgets/ApplicationShell.h"

#include <QCoreApplication>

ApplicationShell *ApplicationShell::ofApplication()
{
    return dynamic_cast<ApplicationShell *>(QCoreApplication::instance());
}
