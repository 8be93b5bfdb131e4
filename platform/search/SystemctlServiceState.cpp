/*
 * Asks systemctl about a user unit and turns the first line of its answer into a yes or no. A
 * failed start, a timeout or an empty answer counts as off.
 */
#include "platform/search/SystemctlServiceState.h"

#include <QProcess>
#include <QStringList>

namespace platform {

namespace {
constexpr int kAnswerMs = 5000;

bool isSwitchedOffState(const QString &state)
{
    // Any state outside this list counts as on, "static" for example.
    static const QStringList off { QStringLiteral("disabled"), QStringLiteral("masked"),
                                   QStringLiteral("masked-runtime"), QStringLiteral("not-found"),
                                   QStringLiteral("bad") };
    return state.isEmpty() || off.contains(state);
}
} // namespace

SystemctlServiceState::SystemctlServiceState(const QString &systemctl)
    : m_systemctl(systemctl)
{
}

bool SystemctlServiceState::isEnabled(const QString &unitName) const
{
    // A leading "-" would make systemctl read the name as an option.
    if (unitName.isEmpty() || unitName.startsWith(QLatin1Char('-')))
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(m_systemctl,
                  { QStringLiteral("--user"), QStringLiteral("is-enabled"), unitName });
    if (!process.waitForStarted(kAnswerMs))
        return false;
    if (!process.waitForFinished(kAnswerMs)) {
        process.kill();
        // Waits again so that the killed child is reaped before the QProcess is destroyed.
        process.waitForFinished(kAnswerMs);
        return false;
    }
    // The printed word decides; the exit code is not looked at.
    const QString state = QString::fromUtf8(process.readAllStandardOutput())
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed();
    return !isSwitchedOffState(state);
}

} // namespace platform
