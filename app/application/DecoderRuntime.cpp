/*
 * Runs the installed hooks for start and shutdown; without a start hook the token is 1.
 */
#include "app/application/DecoderRuntime.h"

namespace {
DecoderRuntime::Hooks g_hooks;
constexpr quintptr kBuiltinToken = 1;
} // namespace

quintptr DecoderRuntime::start()
{
    return g_hooks.start ? g_hooks.start() : kBuiltinToken;
}

void DecoderRuntime::shutdown(quintptr token)
{
    if (g_hooks.shutdown)
        g_hooks.shutdown(token);
}

void DecoderRuntime::setHooks(const Hooks &hooks)
{
    g_hooks = hooks;
}
