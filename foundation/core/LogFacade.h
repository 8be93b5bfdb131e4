#pragma once

// The one channel for the program's log lines. The facade loads the suite's log library on first
// use and hands it each line only when the library's "canWrite" enables that level; without the
// library every line is dropped. Safe to call from any thread.
//
// A call site is one statement:
//   logWriteFmt(2, "", 0, "PMultiWindow::onClosed", "photo", "db open fail[path:%s]",
//               qUtf8Printable(path), kLogEnd);
// The format is always a literal; run-time text goes in as a "%s" argument.
//
// Wide writer convention: wchar_t is 32-bit on Linux, so the wide writer takes UTF-16 text
// (char16_t) for the module, the format and every "%s" argument; pass QStrings through logText().
// The log library expands the UTF-16 format itself and stores the line as UTF-8.

#include <QString>

// Marks the end of every call's argument list (also when the format has no conversion).
constexpr int kLogEnd = int(0xF0F0F0F0);

void logWriteFmt(int level, const char *file, int line, const char *function, const char *module,
                 const char *format, ...);
void logWriteFmtW(int level, const char *file, int line, const char *function,
                  const char16_t *module, const char16_t *format, ...);

// UTF-16 view of a QString for a "%s" argument of logWriteFmtW; valid while the string lives.
inline const char16_t *logText(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}
