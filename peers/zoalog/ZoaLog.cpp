// The suite's log library, as the plug-in loads it: "canWrite" decides by the level limit of the
// setting "zoalog/level" (default 2), the formatted writers append one line per call to
// $XDG_STATE_HOME/photolumigrid/photo.log: time, level, function, module and message. Every
// export may be called from any thread at once.

#include "WideFormat.h"
#include "platform/settings/IniSettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#define ZOALOG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr int kDefaultLevelLimit = 2;

int levelLimit()
{
    static const int limit = [] {
        platform::IniSettingsStore settings;
        bool ok = false;
        const int stored
            = settings.value(platform::SettingsScope::User, QStringLiteral("zoalog/level"))
                  .toInt(&ok);
        return ok ? stored : kDefaultLevelLimit;
    }();
    return limit;
}

QString logFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    const QString base = state.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state")
                                         : QFile::decodeName(state);
    return base + QStringLiteral("/photolumigrid");
}

// Lines hold paths and names of the user's files: the folder and file are the user's alone.
void appendLine(const QByteArray &line)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString folder = logFolder();
    if (!QDir().mkpath(folder))
        return;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/photo.log"));
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    Q_UNUSED(written);
    ::close(fd);
}

QByteArray narrowMessage(const char *format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int size = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    QByteArray message;
    if (size > 0) {
        message.resize(size);
        std::vsnprintf(message.data(), size_t(size) + 1, format, args);
    }
    return message;
}

void writeLine(int level, const char *function, const QByteArray &module, const QByteArray &message)
{
    QByteArray line
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
    line += " [" + QByteArray::number(level) + "] " + QByteArray(function ? function : "") + " "
        + module + ": " + message;
    line.replace('\n', ' ');
    appendLine(line + '\n');
}
} // namespace

ZOALOG_EXPORT bool canWrite(int level)
{
    return level <= levelLimit();
}

ZOALOG_EXPORT int writeMsgFmt(int level, const char *, int, const char *function,
                              const char *module, const char *format, va_list args)
{
    if (!format)
        return 0;
    writeLine(level, function, module ? module : "", narrowMessage(format, args));
    return 1;
}

ZOALOG_EXPORT int writeMsgFmtW(int level, const char *, int, const char *function,
                               const char16_t *module, const char16_t *format, va_list args)
{
    if (!format)
        return 0;
    const QByteArray moduleText = module ? QString::fromUtf16(module).toUtf8() : QByteArray();
    writeLine(level, function, moduleText, formatWide(format, args));
    return 1;
}

// Exports the plug-in looks up without calling: here they accept anything and do nothing.
ZOALOG_EXPORT void explicitDefineLogName(const char *)
{
}
ZOALOG_EXPORT void explicitDefineLogMode(int)
{
}
ZOALOG_EXPORT void explicitDefineLogLevel(int)
{
}
ZOALOG_EXPORT void explicitDefineProductNameForLogPath(const char *)
{
}
ZOALOG_EXPORT const char *getZoaLogSavePath()
{
    return "";
}
ZOALOG_EXPORT void onAboutToQuit()
{
}
ZOALOG_EXPORT void writeMsg(int, const char *, int, const char *, const char *, const char *)
{
}
