// A toolbox library for the monitor tests: it keeps every record it is handed, as one line of
// "key|location|message|extra|reserved1|reserved2|value1|value2|value3|value4".

#include "account/usage/ToolboxMonitorRecord.h"

#include <QStringList>

namespace {
// Grows in posting order and is never cleared here. No lock guards it, so posting and reading must
// not overlap.
QStringList g_records;
} // namespace

// The extra entries are joined as "key=value" with commas, so a=1 and b=2 become "a=1,b=2"; with
// no entries the field is empty but its separators stay, which keeps the later fields in place.
extern "C" Q_DECL_EXPORT void SREMonitorPost(const ToolboxMonitorRecord *record)
{
    QStringList extra;
    for (auto entry = record->extra.begin(); entry != record->extra.end(); ++entry)
        extra << entry.key() + QLatin1Char('=') + entry.value();
    g_records << QStringList { record->key,
                               record->location,
                               record->message,
                               extra.join(QLatin1Char(',')),
                               record->reserved1,
                               record->reserved2,
                               QString::number(record->value1),
                               QString::number(record->value2),
                               QString::number(record->value3),
                               QString::number(record->value4) }
                     .join(QLatin1Char('|'));
}

// Hands out the live list, not a copy: later posts show through the same pointer.
extern "C" Q_DECL_EXPORT const QStringList *recordedMonitorPosts()
{
    return &g_records;
}
