#include "app/webentry/EntryPoint.h"

#include "app/application/PvMultiApplication.h"
#include "app/entry/ProgramEntry.h"
#include "platform/webengine/WebEngineContainerFactory.h"

#include <QCoreApplication>

extern "C" int EntryPoint(void *, void *, const wchar_t *commandLine, int)
{
    // The engine draws through a context shared with the application's: it must be asked for
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The suite's pages come from the servers the album service's authority vouches for.
    WebEngineContainerFactory webViews(&PvMultiApplication::cloudAuthorityFile);
    return runProgramEntry(commandLine, webViews);
}
