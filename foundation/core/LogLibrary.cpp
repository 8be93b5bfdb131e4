#include "foundation/core/LogLibrary.h"

#include "platform/process/LoadedModules.h"
#include "platform/settings/SettingsStore.h"

#include <QFileInfo>

namespace {
using platform::SettingsScope;
using platform::SettingsStore;

// Host modules that sit beside the suite's core library when the plug-in runs inside a suite
// program.
const char *const kHostModules[] = { "libzoalite.so", "libzoareport.so", "libcorvo.so" };

const QString kCommonGroup = QStringLiteral("6.0/Common");
const QString kInstallRootKey = QStringLiteral("6.0/Common/InstallRoot");
// The value is read into 1024 bytes of UTF-16 with room for its terminating zero.
constexpr int kInstallRootMaxChars = 1024 / 2 - 1;

QString installRootCandidate(const SettingsStore &settings)
{
    // Only a missing user key falls back to the machine's; a user key without the value does not.
    SettingsScope scope = SettingsScope::User;
    if (!settings.groupExists(scope, kCommonGroup)) {
        scope = SettingsScope::System;
        if (!settings.groupExists(scope, kCommonGroup))
            return QString();
    }
    const QVariant value = settings.value(scope, kInstallRootKey);
    if (value.userType() != QMetaType::QString)
        return QString();
    const QString root = value.toString();
    if (root.isEmpty() || root.size() > kInstallRootMaxChars)
        return QString();
    return root + QStringLiteral("/corebin");
}
} // namespace

const QString &LogLibrary::coreFileName()
{
    static const QString name = QStringLiteral("libzoa.so");
    return name;
}

const QString &LogLibrary::libraryFileName()
{
    static const QString name = QStringLiteral("libzoalog.so");
    return name;
}

LogLibrary::Search LogLibrary::processSearch()
{
    return Search { platform::executableFolder(), platform::loadedModuleFolder,
                    &SettingsStore::instance() };
}

bool LogLibrary::folderHoldsSuiteCore(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + coreFileName());
}

QString LogLibrary::findFolder(const Search &search)
{
    if (folderHoldsSuiteCore(search.executableFolder))
        return search.executableFolder;
    if (search.loadedModuleFolder) {
        for (const char *module : kHostModules) {
            const QString folder = search.loadedModuleFolder(QString::fromLatin1(module));
            if (folderHoldsSuiteCore(folder))
                return folder;
        }
    }
    if (search.settings) {
        const QString folder = installRootCandidate(*search.settings);
        if (folderHoldsSuiteCore(folder))
            return folder;
    }
    return QString();
}

LogLibrary::LogLibrary(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + libraryFileName();
    if (!QFileInfo::exists(path))
        return;
    m_module.setFileName(path);
    if (!m_module.load())
        return;
    // The library's other exports (log name, mode, level, save path, quit hook, plain write)
    // are never called, so they are not looked up.
    m_canWrite = reinterpret_cast<CanWrite>(m_module.resolve("canWrite"));
    m_writeMsgFmt = reinterpret_cast<WriteMsgFmt>(m_module.resolve("writeMsgFmt"));
    m_writeMsgFmtW = reinterpret_cast<WriteMsgFmtW>(m_module.resolve("writeMsgFmtW"));
}

LogLibrary::~LogLibrary()
{
    if (m_module.isLoaded())
        m_module.unload();
}

const LogLibrary &LogLibrary::process()
{
    // Built once, by whichever thread writes first; the others wait for it. The table is never
    // destroyed, so a line written from a late static destructor still finds it; the library
    // goes with the process.
    static const LogLibrary *const library = new LogLibrary(findFolder(processSearch()));
    return *library;
}

bool LogLibrary::isLoaded() const
{
    return m_module.isLoaded();
}

bool LogLibrary::enabled(int level) const
{
    return m_canWrite && m_canWrite(level);
}

void LogLibrary::write(int level, const char *file, int line, const char *function,
                       const char *module, const char *format, va_list args) const
{
    if (enabled(level) && m_writeMsgFmt)
        m_writeMsgFmt(level, file, line, function, module, format, args);
}

void LogLibrary::writeWide(int level, const char *file, int line, const char *function,
                           const char16_t *module, const char16_t *format, va_list args) const
{
    if (enabled(level) && m_writeMsgFmtW)
        m_writeMsgFmtW(level, file, line, function, module, format, args);
}
