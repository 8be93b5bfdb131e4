#pragma once

#include <QtGlobal>
#include <functional>

// The process-wide runtime of the metafile decoders: started before the first metafile is
// decoded, shut down with the application. The decoders of this system keep no process-wide
// state, so the built-in start only hands out a token for the shutdown to return; tests install
// hooks to watch how often the runtime is started.
class DecoderRuntime
{
public:
    struct Hooks
    {
        std::function<quintptr()> start;
        std::function<void(quintptr)> shutdown;
    };

    static quintptr start();
    static void shutdown(quintptr token);
    // Hooks without functions restore the built-in ones. Not while a start may be running.
    static void setHooks(const Hooks &hooks);
};
