/*
 * Sets up the link and the event object on a thread of their own and passes the library's calls to
 * the link. Calls come in on the caller's thread and return an id at once; the answer later
 * reaches the receiver's slot. callEx turns its typed argument into bytes before it returns, so
 * the caller's record need not outlive the call.
 */
#include "peers/sorrelipc/SorrelIpcHub.h"

#include "cloud/ipc/SorrelWire.h"
#include "peers/sorrelipc/SorrelIpcEvents.h"
#include "peers/sorrelipc/SorrelIpcLink.h"
#include "platform/modules/ModuleFile.h"
#include "platform/sorrel/SorrelSocket.h"

#include <QFileInfo>
#include <QGenericArgument>

namespace {
// The client is the program of that name beside this library.
QString clientPath()
{
    const QString library = platform::moduleFileOf(reinterpret_cast<const void *>(&clientPath));
    return QFileInfo(library).absolutePath() + QStringLiteral("/sorrelclient");
}

template<typename Record> std::string encodedArgument(const QGenericArgument &arg)
{
    // A null argument gives an empty string, which callEx treats like an unknown record type.
    return arg.data() ? SorrelWire::encodeString(*static_cast<const Record *>(arg.data()))
                      : std::string();
}
} // namespace

SorrelIpcHub *SorrelIpcHub::create()
{
    const QString socketPath = platform::sorrelsocket::path();
    if (socketPath.isEmpty())
        return nullptr;
    return new SorrelIpcHub(socketPath, clientPath());
}

SorrelIpcHub::SorrelIpcHub(const QString &socketPath, const QString &clientPath)
    : m_events(new SorrelIpcEvents)
    , m_link(new SorrelIpcLink(socketPath, clientPath, *m_events))
{
    // Registered before the thread starts, as records travel between threads in queued calls,
    // which need their types known.
    sorrelrecords::registerMetaTypes();
    m_thread.setObjectName(QStringLiteral("sorrelipc"));
    m_events->moveToThread(&m_thread);
    m_link->moveToThread(&m_thread);
    // Both objects live on the thread, so they are deleted there as it finishes; the destructor's
    // wait covers that too.
    QObject::connect(&m_thread, &QThread::finished, m_link, &QObject::deleteLater);
    QObject::connect(&m_thread, &QThread::finished, m_events, &QObject::deleteLater);
    m_thread.start();
    // Queued so that start, which makes the link's socket and timer, runs on the link's thread.
    QMetaObject::invokeMethod(
        m_link, [link = m_link] { link->start(); }, Qt::QueuedConnection);
}

SorrelIpcHub::~SorrelIpcHub()
{
    m_thread.quit();
    m_thread.wait();
}

QString SorrelIpcHub::callEx(const QString &method, const QGenericArgument &arg, QObject *receiver,
                             const QString &slot)
{
    const QString type = QString::fromLatin1(arg.name());
    std::string record;
    if (type == QLatin1String("SorrelIpcArg"))
        record = encodedArgument<SorrelIpcArg>(arg);
    else if (type == QLatin1String("NotifyShowtTransDeatilArg"))
        record = encodedArgument<NotifyShowtTransDeatilArg>(arg);
    // An empty id tells the caller that nothing was sent and no answer will come.
    if (record.empty())
        return QString();
    return m_link->callWithRecord(method, type, std::move(record), receiver, slot);
}

QString SorrelIpcHub::call(const QString &method, const QStringList &args, QObject *receiver,
                           const QString &slot)
{
    return m_link->callWithTexts(method, args, receiver, slot);
}

bool SorrelIpcHub::cancel(const QString &callId)
{
    return m_link->cancel(callId);
}

QObject *SorrelIpcHub::eventObject() const
{
    return m_events;
}
