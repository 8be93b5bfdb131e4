#pragma once

#include "foundation/core/LogFacade.h"

#include <QByteArray>
#include <QString>
#include <type_traits>

// The typed front of the log facade: the call site (file and line) and the end marker are
// supplied, QString and QByteArray arguments reach the "%s" conversions as UTF-8 text, and an
// argument of any other type than text or a number does not compile:
//   photoLog(2, "PMultiWindow::onClosed", "photo", "db open fail[path:%s]", path);
// Underneath it is the same logWriteFmt call. Safe from any thread.

namespace logfront {

// The types a "%s", "%d", "%u", "%ld", "%lld" or "%f" conversion can take.
template<typename T>
struct IsLoggable
    : std::integral_constant<
          bool,
          std::is_same<T, int>::value || std::is_same<T, unsigned>::value
              || std::is_same<T, long>::value || std::is_same<T, unsigned long>::value
              || std::is_same<T, long long>::value || std::is_same<T, unsigned long long>::value
              || std::is_same<T, double>::value || std::is_same<T, const char *>::value
              || std::is_same<T, char *>::value || std::is_same<T, QString>::value
              || std::is_same<T, QByteArray>::value>
{
};

template<typename T> constexpr bool isLoggable = IsLoggable<std::decay_t<T>>::value;

// Text is held as UTF-8 until the end of the call's full expression; numbers pass as they are.
inline QByteArray held(const QString &text)
{
    return text.toUtf8();
}
inline const QByteArray &held(const QByteArray &text)
{
    return text;
}
template<typename T> const T &held(const T &value)
{
    return value;
}

inline const char *passed(const QByteArray &text)
{
    return text.constData();
}
template<typename T> const T &passed(const T &value)
{
    return value;
}

// Where a log call was written.
struct Site
{
    const char *file;
    int line;
};

using Writer = void (*)(int, const char *, int, const char *, const char *, const char *, ...);

template<typename... Args>
void write(Writer writer, const Site &site, int level, const char *function, const char *module,
           const char *format, const Args &...args)
{
    static_assert((isLoggable<Args> && ...),
                  "a log argument must be text (QString, QByteArray, char *) or a number");
    writer(level, site.file, site.line, function, module, format, passed(held(args))..., kLogEnd);
}

} // namespace logfront

// One log line; see the top of this file. A class template only so that the call site can be
// taken after the variadic arguments: the compiler fills in the file and line of the call.
template<typename... Args> struct photoLog
{
    photoLog(int level, const char *function, const char *module, const char *format,
             const Args &...args, const char *file = __builtin_FILE(), int line = __builtin_LINE())
    {
        logfront::write(&logWriteFmt, logfront::Site { file, line }, level, function, module,
                        format, args...);
    }
};

template<typename... Args>
photoLog(int, const char *, const char *, const char *, const Args &...) -> photoLog<Args...>;
