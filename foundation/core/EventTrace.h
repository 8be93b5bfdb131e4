#pragma once

#include <QtGlobal>

// Function enter and leave events of the system's trace provider. The provider is never
// registered, so no session enables it: every trace point fails its first test and writes
// nothing, which keeps the points cheap enough for hot functions.

struct TraceEventDescriptor
{
    quint16 id;
    quint8 version;
    quint8 channel;
    quint8 level;
    quint8 opcode;
    quint16 task;
    quint64 keyword;
};

// One data item of an event: address, size in bytes and item type.
struct TraceDataItem
{
    const void *pointer = nullptr;
    quint32 size = 0;
    quint8 type = 0;
};

constexpr quint8 kTraceItemProviderMetadata = 2;

// The provider's state as a session would set it through the enable callback.
struct TraceProviderContext
{
    quint64 registrationHandle = 0;
    // Metadata block written as item 0 of every event; its first 16-bit word is its size.
    const quint8 *providerTraits = nullptr;
    quint64 matchAnyKeyword = 0;
    quint64 matchAllKeyword = 0;
    quint32 flags = 0;
    quint32 enabled = 0;
    quint8 level = 0;
    quint8 reserved = 0;
    quint16 enableBitCount = 0;
    // Bit 0: the enter event, bit 1: the leave event.
    quint32 *enableBits = nullptr;
    const quint64 *enableKeywords = nullptr;
    const quint8 *enableLevels = nullptr;
};

constexpr TraceEventDescriptor kFunctionEnterEvent { 1, 1, 0, 4, 10, 1, 0x1 };
constexpr TraceEventDescriptor kFunctionLeaveEvent { 2, 1, 0, 4, 11, 1, 0x2 };

TraceProviderContext &traceProviderContext();

// Fills items[0] from the context's traits and hands the event to the system's event writer;
// -1 when there is none to hand it to.
qint32 writeEtwEvent(const TraceProviderContext &context, const TraceEventDescriptor &descriptor,
                     const void *activityId, quint32 itemCount, TraceDataItem *items);

// The payload item of a signature text with its terminating zero; "NULL" for a null text.
TraceDataItem traceSignatureItem(const char *signature, quint32 sizeWithZero);

inline bool traceEventEnabled(const TraceProviderContext &context, int enableBit)
{
    return context.enabled && (*context.enableBits & (1u << enableBit));
}

inline void traceFuncEnter(const char *signature, quint32 sizeWithZero)
{
    const TraceProviderContext &context = traceProviderContext();
    if (!traceEventEnabled(context, 0))
        return;
    TraceDataItem items[2] = { {}, traceSignatureItem(signature, sizeWithZero) };
    writeEtwEvent(context, kFunctionEnterEvent, nullptr, 2, items);
}
