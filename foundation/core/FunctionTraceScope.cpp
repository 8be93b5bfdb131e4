/*
 * The destructor calls traceFuncSig, which tests the leave bit before measuring the signature.
 */
#include "foundation/core/FunctionTraceScope.h"

#include <cstring>

FunctionTraceScope::~FunctionTraceScope()
{
    traceFuncSig(*this);
}

void traceFuncSig(const FunctionTraceScope &scope)
{
    const TraceProviderContext &context = traceProviderContext();
    if (!traceEventEnabled(context, 1))
        return;
    const char *signature = scope.signature();
    // "abc" gives 4 with its zero; traceSignatureItem ignores the 0 passed for null.
    const quint32 size = signature ? quint32(std::strlen(signature) + 1) : 0;
    TraceDataItem items[2] = { {}, traceSignatureItem(signature, size) };
    writeEtwEvent(context, kFunctionLeaveEvent, nullptr, 2, items);
}
