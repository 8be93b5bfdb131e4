/*
 * Holds the context that the path helpers read: the installed one if set, else a program-wide one
 * built at first use from the real process and module lookups.
 */
#include "foundation/helpers/InstallPathContext.h"

#include "platform/modules/ModuleFile.h"
#include "platform/process/ProcessImage.h"

#include <utility>

namespace {
// Any address inside this library names the module the plug-in's code was linked into.
const char kModuleAnchor = 0;

std::atomic<InstallPathContext *> installedContext { nullptr };

InstallPathContext &programContext()
{
    static InstallPathContext context({ &platform::processExecutablePath,
                                        [] { return platform::moduleFileOf(&kModuleAnchor); } });
    return context;
}
} // namespace

InstallPathContext::InstallPathContext(InstallPathSeams seams)
    : m_seams(std::move(seams))
{
}

InstallPathContext &InstallPathContext::current()
{
    InstallPathContext *installed = installedContext.load();
    return installed ? *installed : programContext();
}

void InstallPathContext::install(InstallPathContext *context)
{
    // Ownership stays with the caller, who must install nullptr or another context before
    // destroying this one.
    installedContext.store(context);
}
