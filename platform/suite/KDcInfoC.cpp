/*
 * Picks the collector at each call: the installed one, else a local one built on first use and
 * kept afterwards.
 */
#include "platform/suite/KDcInfoC.h"

#include "platform/suite/JsonLinesDcInfo.h"

#include <atomic>

namespace {
std::atomic<KDcInfoC *> g_installed { nullptr };
} // namespace

KDcInfoC *KDcInfoC::instance()
{
    if (KDcInfoC *installed = g_installed.load(std::memory_order_acquire))
        return installed;
    static JsonLinesDcInfo local(JsonLinesDcInfo::defaultEndpoint());
    return &local;
}

void KDcInfoC::setInstance(KDcInfoC *collector)
{
    g_installed.store(collector, std::memory_order_release);
}
