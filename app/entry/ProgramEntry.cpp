#include "app/entry/ProgramEntry.h"

#include "app/application/PvMultiApplication.h"
#include "app/entry/StartupMetaTypes.h"
#include "cloud/manager/CloudSharedObjects.h"
#include "foundation/core/SingleObjMgr.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "foundation/settings/CommandLineParsing.h"
#include "platform/suite/KAppArguments.h"

#include <QHash>
#include <QStringList>
#include <memory>

int runProgramEntry(const wchar_t *commandLine, WebViewContainerFactory &webViews)
{
    QHash<QString, QString> options;
    QStringList files;
    MultiHelper::parseCommandLine(QString::fromWCharArray(commandLine ? commandLine : L""),
                                  &options, &files);
    registerStartupMetaTypes();
    SingleObjMgr *registry = SingleObjMgr::instance();

    auto arguments = std::make_unique<KAppArguments>();
    auto application
        = std::make_unique<PvMultiApplication>(arguments->argc(), arguments->argv(), webViews);
    // The shared network thread runs an event loop from its first moment, and a thread's loop
    // spins without waiting until the application object exists: so the shared objects come
    // once the application object is there.
    registerCloudSharedObjects(*registry);
    PhotoStartupContext::instance()->applySuiteDllDirectory();
    int result = application->startUp(options, files.value(0));
    if (result == 0)
        result = QApplication::exec();

    application->endCloudDeletes();
    registry->clearAll();
    application.reset();
    arguments.reset();
    return result;
}
