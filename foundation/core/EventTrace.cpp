/*
 * Supplies the shared trace context and passes events to a system event writer if one is loaded.
 * Callers test the context's enable bits, build an item array whose slot 0 stays free, and call
 * writeEtwEvent, which fills that slot before it looks for a writer.
 */
#include "foundation/core/EventTrace.h"

#include <cstring>

namespace {
quint32 g_enableBits = 0;
// Entry i belongs to enable bit i: 0x1 is the enter event's keyword, 0x2 the leave event's.
const quint64 kEnableKeywords[2] = { 0x1, 0x2 };
const quint8 kEnableLevels[2] = { 4, 4 };

using EventWriteTransfer
    = quint32 (*)(quint64 handle, const TraceEventDescriptor *descriptor, const void *activityId,
                  const void *relatedActivityId, quint32 itemCount, TraceDataItem *items);

struct EtwApi
{
    bool loaded = false;
    EventWriteTransfer eventWriteTransfer = nullptr;
};

// There is no system event-tracing library on this platform whose writer takes these events,
// so the table stays empty and every write answers -1.
EtwApi loadEtwApi()
{
    return EtwApi();
}

const EtwApi &etwApi()
{
    static const EtwApi api = loadEtwApi();
    return api;
}
} // namespace

TraceProviderContext &traceProviderContext()
{
    static TraceProviderContext context = [] {
        TraceProviderContext initial;
        initial.enableBitCount = 2;
        // traceEventEnabled dereferences this pointer once enabled is non-zero, so it must be set.
        initial.enableBits = &g_enableBits;
        initial.enableKeywords = kEnableKeywords;
        initial.enableLevels = kEnableLevels;
        return initial;
    }();
    return context;
}

TraceDataItem traceSignatureItem(const char *signature, quint32 sizeWithZero)
{
    // Static because the item keeps only the address; its size is 5 bytes with the zero.
    static const char kNull[] = "NULL";
    if (!signature)
        return TraceDataItem { kNull, quint32(sizeof kNull), 0 };
    return TraceDataItem { signature, sizeWithZero, 0 };
}

qint32 writeEtwEvent(const TraceProviderContext &context, const TraceEventDescriptor &descriptor,
                     const void *activityId, quint32 itemCount, TraceDataItem *items)
{
    if (context.providerTraits) {
        quint16 traitsSize = 0;
        // Copied bytewise because a byte pointer need not be aligned for a 16-bit read.
        std::memcpy(&traitsSize, context.providerTraits, sizeof traitsSize);
        items[0] = TraceDataItem { context.providerTraits, traitsSize, kTraceItemProviderMetadata };
    } else {
        items[0] = TraceDataItem();
    }
    const EtwApi &api = etwApi();
    if (!api.loaded || !api.eventWriteTransfer)
        return -1;
    return qint32(api.eventWriteTransfer(context.registrationHandle, &descriptor, activityId,
                                         nullptr, itemCount, items));
}
