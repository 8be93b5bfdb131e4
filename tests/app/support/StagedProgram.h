#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The staged program in a process group of its own, so that whatever it starts stops with it.
class StagedProgram
{
public:
    static constexpr int kStopMs = 5000;

    bool start(const QString &program, const QString &argument)
    {
        return start(program, QStringList { argument });
    }
    bool start(const QString &program, const QStringList &arguments)
    {
        const QByteArray path = QFile::encodeName(program);
        QList<QByteArray> encoded;
        for (const QString &argument : arguments)
            encoded << QFile::encodeName(argument);
        std::vector<char *> argv { const_cast<char *>(path.constData()) };
        for (QByteArray &argument : encoded)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            // A test killed on its timeout takes the program with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execv(path.constData(), argv.data());
            _exit(127);
        }
        if (m_pid > 0) {
            setpgid(m_pid, m_pid);
            m_group = m_pid;
        }
        return m_pid > 0;
    }
    pid_t pid() const { return m_pid; }
    // False once the program has ended.
    bool isRunning()
    {
        if (m_pid <= 0)
            return false;
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        return true;
    }
    ~StagedProgram() { stop(); }
    // Ends the program's whole group: politely first, for good after kStopMs.
    void stop()
    {
        if (m_group <= 0)
            return;
        kill(-m_group, SIGTERM);
        QDeadlineTimer deadline(kStopMs);
        while (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0 && !deadline.hasExpired())
            QTest::qSleep(50);
        // Anything left of the group, also after the program itself ended, goes for good.
        kill(-m_group, SIGKILL);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_group = -1;
    }

private:
    pid_t m_pid = -1;
    pid_t m_group = -1;
};

// What an install step (and scripts/run.sh for the staging tree) writes for the suite, and the
// beginner guide marked as shown: the roads are a returning user's, and on a first run the guide
// opens two seconds after the window's first show, over the cells.
inline void writeStagedInstallValues(const QString &stageDir, const QString &version)
{
    QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("6.0/Common/InstallRoot"), stageDir);
    ini.setValue(QStringLiteral("6.0/Common/Version"), version);
    ini.setValue(QStringLiteral("6.0/Common/PluginRepository"), stageDir + "/repository");
    ini.setValue(QStringLiteral("6.0/plugins/photo/lumigrid/BeginnerGuideTipShow"), true);
    ini.sync();
}
