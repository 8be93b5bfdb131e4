/*
 * Connects the program to the desktop: link check, child start, context-menu entry and desktop
 * launcher. Registration verifies its program before it installs the entry, and both installing
 * functions hold a sandbox scope until they return. The translated name from shortcutName() is
 * shared by the menu entry, the launcher and the launcher's file name.
 */
#include "foundation/helpers/ShellIntegration.h"

#include "foundation/core/LogFacade.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/LaunchVerify.h"
#include "foundation/launch/SafeLaunch.h"
#include "foundation/launch/SandboxManagerScope.h"
#include "foundation/settings/CommandLineParsing.h"
#include "platform/network/ConnectivityProbe.h"
#include "platform/shell/DesktopShortcut.h"
#include "platform/shell/FileManagerActions.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStandardPaths>

namespace {
constexpr int kRegistrationSandboxKind = 3;
constexpr int kShortcutSandboxKind = 1;
const QString kShortcutArguments = QStringLiteral("/pixgate /photo /src=photo_public_shortcut");

QString shortcutName()
{
    return QObject::tr("Ovra Photo");
}
} // namespace

bool isInternetConnected()
{
    platform::ConnectivityProbe &probe = platform::ConnectivityProbe::current();
    if (!probe.hasActiveLink())
        return false;
    // The probe may have no verdict; the active link alone then counts as connected.
    return probe.internetReachable().value_or(true);
}

// The splitter expects a whole command line, so "x " takes the place of the program name and
// mid(1) drops it again: "/a b" splits into x, /a, b and leaves /a, b.
qint64 shellExecuteGetPid(const QString &file, const QString &parameters)
{
    // The parameters are split by the rules the started program itself would apply to them.
    const QStringList arguments
        = MultiHelper::splitCommandLine(QStringLiteral("x ") + parameters).mid(1);
    qint64 processId = 0;
    if (!corvolite::safeCreateProcess(file, arguments, QString(), std::nullopt, &processId))
        return 0;
    return processId;
}

bool registerShellExtension(const QString &extensionPath)
{
    if (!QFileInfo::exists(extensionPath))
        return false;
    // The entry starts the program later, outside the launcher, so it has to pass the launch
    // checks now.
    const QString program = corvolite::normalisedLaunchPath(extensionPath);
    // The check and the menu entry use the same normalised path, so the path that passed is the
    // one installed.
    if (!corvolite::verifyNormalisedLaunchTarget(program)) {
        logWriteFmt(2, "", 0, "registerShellExtension", "photo", "%s refused",
                    qUtf8Printable(extensionPath), kLogEnd);
        return false;
    }
    const corvolite::SandboxManagerScope scope(kRegistrationSandboxKind);
    if (platform::installFileManagerActions(shortcutName(), program))
        return true;
    logWriteFmt(2, "", 0, "registerShellExtension", "photo", "%s not installed",
                qUtf8Printable(program), kLogEnd);
    return false;
}

QString desktopShortcutPath()
{
    // The file name holds the translated name, so the path depends on the language in force at the
    // call.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QDir::separator()
        + QStringLiteral("%1.desktop").arg(shortcutName());
}

void createDesktopShortcut()
{
    const corvolite::SandboxManagerScope scope(kShortcutSandboxKind);
    QDir workingFolder(zevaziInstallRoot());
    // The working folder is the parent of the install root, not the root itself.
    workingFolder.cdUp();
    platform::DesktopEntry entry;
    entry.name = shortcutName();
    entry.program = suiteLauncherPath();
    // The text is cut at each space into three arguments, so a single argument in it cannot
    // contain a space.
    entry.arguments = kShortcutArguments.split(QLatin1Char(' '));
    entry.workingDirectory = workingFolder.absolutePath();
    entry.icon = QDir::cleanPath(suiteProgramDir() + QStringLiteral("/addons/photo/photo.png"));
    platform::writeDesktopShortcut(entry, desktopShortcutPath());
}
