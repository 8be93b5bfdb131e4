/*
 * Chooses the context that the launch library's free functions work on: an installed one if there
 * is one, otherwise the program's own, built on first use.
 */
#include "foundation/launch/LaunchContext.h"

#include "platform/process/DocumentOpener.h"
#include "platform/process/ProcessImage.h"
#include "platform/process/ProcessStarter.h"

#include <atomic>

namespace corvolite {

namespace {
// Not owned: whoever installs a context keeps it alive and puts nullptr back before destroying it.
std::atomic<LaunchContext *> g_installed { nullptr };

LaunchContext &programContext()
{
    static LaunchContext context({ &platform::ProcessStarter::system(),
                                   &platform::DocumentOpener::system(),
                                   platform::processExecutablePath() });
    return context;
}
} // namespace

LaunchContext::LaunchContext(const LaunchSeams &seams)
    : m_seams(seams)
{
}

LaunchContext &LaunchContext::current()
{
    LaunchContext *installed = g_installed.load();
    return installed ? *installed : programContext();
}

void LaunchContext::install(LaunchContext *context)
{
    g_installed.store(context);
}

} // namespace corvolite
