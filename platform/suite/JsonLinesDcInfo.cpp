/*
 * Appends usage events to a local file as JSON lines. The three post methods bring their arguments
 * into one shape and hand them to append, which builds, opens, writes and closes under one mutex.
 * Failures are dropped silently, so a post never reports an error to its caller.
 */
#include "platform/suite/JsonLinesDcInfo.h"

#include "platform/settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

JsonLinesDcInfo::JsonLinesDcInfo(const QString &endpoint)
    : m_endpoint(endpoint)
{
}

QString JsonLinesDcInfo::defaultEndpoint()
{
    const QString configured
        = platform::SettingsStore::instance()
              .value(platform::SettingsScope::User, QStringLiteral("dcinfo/endpoint"))
              .toString();
    if (!configured.isEmpty())
        return configured;
    // An unset variable and an empty one both read as empty here, and both lead to the folder
    // under the home.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/photolumigrid/usage-events.jsonl");
}

void JsonLinesDcInfo::postGeneralEvent(const QString &name, const QMap<QString, QString> &fields,
                                       unsigned a, unsigned b, int probability)
{
    append(name, fields, a, b, probability);
}

void JsonLinesDcInfo::postAppStartEvent(int a, int b, const QHash<QString, QString> &fields)
{
    // append takes a sorted map, so the hash is copied into one first.
    QMap<QString, QString> ordered;
    for (auto field = fields.begin(); field != fields.end(); ++field)
        ordered.insert(field.key(), field.value());
    append(QStringLiteral("app_start"), ordered, a, b, 1);
}

void JsonLinesDcInfo::postAppEndEvent(unsigned a, int b)
{
    append(QStringLiteral("app_end"), {}, a, b, 1);
}

// The numbers are qint64 so that both the unsigned and the signed values of the callers fit:
// 4294967295 stays positive and -1 stays negative.
void JsonLinesDcInfo::append(const QString &name, const QMap<QString, QString> &fields, qint64 a,
                             qint64 b, int probability)
{
    // Posts come from many threads at once: each line is made and written whole under the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    QJsonObject texts;
    for (auto field = fields.begin(); field != fields.end(); ++field)
        texts.insert(field.key(), field.value());
    const QJsonObject event { { QStringLiteral("time"),
                                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) },
                              { QStringLiteral("name"), name },
                              { QStringLiteral("fields"), texts },
                              { QStringLiteral("a"), a },
                              { QStringLiteral("b"), b },
                              { QStringLiteral("probability"), probability } };
    // Compact output has no line breaks of its own and escapes those inside texts, so the added
    // one is the only one in the record.
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
    const QString folder = QFileInfo(m_endpoint).absolutePath();
    if (m_endpoint.isEmpty() || !QDir().mkpath(folder))
        return;
    // The file is opened for each post, so one deleted meanwhile is created again. O_NOFOLLOW
    // makes the open fail when the endpoint itself is a symbolic link.
    const int fd = ::open(QFile::encodeName(m_endpoint).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    qint64 written = 0;
    // write may take only part of the line: if 200 of 300 bytes went out, the next round offers
    // the last 100. An interrupted call is repeated, and any other failure ends the loop.
    while (written < line.size()) {
        const ssize_t step = ::write(fd, line.constData() + written, size_t(line.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += step;
    }
    ::close(fd);
}
