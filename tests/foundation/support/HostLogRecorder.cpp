/*
 * Each call of the exported C function appends one joined line to a mutex-guarded list, which the
 * other two functions copy out or empty.
 */
#include "HostLogRecorder.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

namespace {
QMutex g_mutex;
QStringList g_lines;

QString fromUtf16(const char16_t *text)
{
    // Null text becomes an empty field, so both separators remain.
    return text ? QString::fromUtf16(text) : QString();
}
} // namespace

extern "C" void _zoa_log_msg(const char16_t *level, const char16_t *tag, const char16_t *message)
{
    const QMutexLocker lock(&g_mutex);
    g_lines << fromUtf16(level) + QLatin1Char('|') + fromUtf16(tag) + QLatin1Char('|')
            + fromUtf16(message);
}

QStringList recordedHostLogLines()
{
    const QMutexLocker lock(&g_mutex);
    return g_lines;
}

void clearRecordedHostLogLines()
{
    const QMutexLocker lock(&g_mutex);
    g_lines.clear();
}
