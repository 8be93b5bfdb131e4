#pragma once

#include "foundation/core/EventTrace.h"

// Writes the leave event of an instrumented function when it goes out of scope (return or
// exception). Instrument a function with PHOTO_TRACE_FUNCTION() as its first statement.
class FunctionTraceScope
{
public:
    explicit FunctionTraceScope(const char *signature)
        : m_signature(signature)
    {
    }
    ~FunctionTraceScope();
    FunctionTraceScope(const FunctionTraceScope &) = delete;
    FunctionTraceScope &operator=(const FunctionTraceScope &) = delete;

    const char *signature() const { return m_signature; }

private:
    const char *m_signature;
};

// The leave part of a scope: the leave event, when the provider has it enabled.
void traceFuncSig(const FunctionTraceScope &scope);

#define PHOTO_TRACE_FUNCTION()                                                                     \
    traceFuncEnter(__PRETTY_FUNCTION__, quint32(sizeof(__PRETTY_FUNCTION__)));                     \
    const FunctionTraceScope photoTraceScope_(__PRETTY_FUNCTION__)
