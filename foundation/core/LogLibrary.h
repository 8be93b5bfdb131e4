#pragma once

#include <QLibrary>
#include <QString>
#include <cstdarg>
#include <functional>

namespace platform {
class SettingsStore;
}

// The suite's log library as the log facade uses it: where it is searched, and the table of its
// entry points. The process keeps one table, built by the first line written on any thread
// (process()); a table of its own is built only by tests.
class LogLibrary
{
public:
    using CanWrite = bool (*)(int level);
    using WriteMsgFmt = int (*)(int level, const char *file, int line, const char *function,
                                const char *module, const char *format, va_list args);
    using WriteMsgFmtW = int (*)(int level, const char *file, int line, const char *function,
                                 const char16_t *module, const char16_t *format, va_list args);

    // What the search looks at: the executable's folder, the folders of loaded host modules
    // (by file name) and the settings holding the suite's install root.
    struct Search
    {
        QString executableFolder;
        std::function<QString(const QString &fileName)> loadedModuleFolder;
        const platform::SettingsStore *settings = nullptr;
    };

    static const QString &coreFileName();
    static const QString &libraryFileName();

    // The running process's search inputs.
    static Search processSearch();
    // The first candidate folder that holds the suite's core library, or empty.
    static QString findFolder(const Search &search);
    static bool folderHoldsSuiteCore(const QString &folder);

    // Loads the log library from the folder (nothing for an empty folder or a missing file) and
    // looks its entry points up.
    explicit LogLibrary(const QString &folder);
    ~LogLibrary();
    LogLibrary(const LogLibrary &) = delete;
    LogLibrary &operator=(const LogLibrary &) = delete;

    static const LogLibrary &process();

    bool isLoaded() const;
    void write(int level, const char *file, int line, const char *function, const char *module,
               const char *format, va_list args) const;
    void writeWide(int level, const char *file, int line, const char *function,
                   const char16_t *module, const char16_t *format, va_list args) const;

private:
    bool enabled(int level) const;

    QLibrary m_module;
    CanWrite m_canWrite = nullptr;
    WriteMsgFmt m_writeMsgFmt = nullptr;
    WriteMsgFmtW m_writeMsgFmtW = nullptr;
};
