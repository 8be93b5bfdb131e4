/*
 * Shows a file selected in the file manager through a D-Bus call, and opens its folder through the
 * desktop's URL handler when that call is refused or no bus is connected. The call is
 * asynchronous, so revealFile returns before the outcome is known and the fallback may run later,
 * from the reply handler.
 */
#include "platform/shell/FreedesktopFileRevealer.h"

#include "platform/shell/SeamSlot.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

const char kService[] = "org.freedesktop.FileManager1";
const char kObjectPath[] = "/org/freedesktop/FileManager1";
const char kInterface[] = "org.freedesktop.FileManager1";
// Long enough for a bus-activated file manager to start; a reply that never comes is not a
// reason to open a second window, so only a refusal falls back.
constexpr int kShowItemsTimeoutMs = 15000;

// A successful reply carries no valid error and gives false. An unknown service gives true, while
// a call that runs out its 15000 ms gives false, as the window may still appear.
bool fileManagerRefused(const QDBusError &error)
{
    return error.isValid() && error.type() != QDBusError::NoReply
        && error.type() != QDBusError::Timeout && error.type() != QDBusError::TimedOut;
}

} // namespace

FreedesktopFileRevealer::FreedesktopFileRevealer(const QDBusConnection &bus)
    : m_bus(bus)
{
}

void FreedesktopFileRevealer::revealFile(const QString &path)
{
    QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObjectPath, kInterface,
                                                       QStringLiteral("ShowItems"));
    // The URI is made absolute here because a relative path would mean nothing in the file
    // manager's own working directory.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
    // ShowItems takes an array of URIs and then a startup id, so even a single file travels as a
    // list.
    call << QStringList { uri } << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kShowItemsTimeoutMs));
    // The watcher has no parent and deletes itself once finished. The path is captured by value
    // because revealFile has long returned by then.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<> reply = *finished;
                         if (fileManagerRefused(reply.error()))
                             openFolderOf(path);
                         finished->deleteLater();
                     });
}

void FreedesktopFileRevealer::openFolderOf(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

FileRevealer &FileRevealer::current()
{
    return SeamSlot<FileRevealer, FreedesktopFileRevealer>::current();
}

void FileRevealer::setCurrent(FileRevealer *fake)
{
    SeamSlot<FileRevealer, FreedesktopFileRevealer>::setCurrent(fake);
}

} // namespace platform
