// Copied and cut files go through a real X clipboard to and from xclip, as they would to and
// from a file manager. The test runs its own X server and stops it at the end.
#include "actions/menus/FileClipboard.h"
#include "actions/workers/PvMultiPastePicThread.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString writeFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("picture");
    return path;
}

// Runs xclip while this process keeps serving its own clipboard.
QByteArray runXclip(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess xclip;
    QSignalSpy finished(&xclip, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    xclip.start(QStringLiteral("xclip"), arguments);
    if (!xclip.waitForStarted(5000))
        return "<xclip did not start>";
    if (!input.isEmpty()) {
        xclip.write(input);
        xclip.closeWriteChannel();
    }
    if (!finished.wait(10000)) {
        xclip.kill();
        xclip.waitForFinished(2000);
        return "<xclip did not finish>";
    }
    return xclip.readAllStandardOutput();
}

class XServer
{
public:
    // False when no X server could be started.
    bool start()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                   "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        // Xvfb writes the number and its newline separately and gives up when the pipe is gone
        // in between, so read up to the newline before closing it.
        std::string number;
        char c = 0;
        while (m_pid > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (m_pid < 0 || c != '\n' || number.empty())
            return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        return true;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

} // namespace

class TestClipboardInterop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("xclip").isEmpty(),
                 "xclip is missing: scripts/install-deps.sh installs it");
        qRegisterMetaType<QProcess::ExitStatus>();
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("A")));
        QVERIFY(QDir().mkpath(m_dir.filePath("B")));
    }

    void copiedFilesReachXclip()
    {
        const QString a = writeFile(m_dir.filePath("B/a.jpg"));
        const QString b = writeFile(m_dir.filePath("B/b c.jpg"));
        FileClipboard(*QApplication::clipboard()).setFiles({ a, b }, true);
        const QByteArray gnome
            = runXclip({ "-selection", "clipboard", "-t", "x-special/gnome-copied-files", "-o" });
        QCOMPARE(gnome,
                 "copy\n" + QUrl::fromLocalFile(a).toEncoded() + "\n"
                     + QUrl::fromLocalFile(b).toEncoded());
        const QByteArray uris
            = runXclip({ "-selection", "clipboard", "-t", "text/uri-list", "-o" });
        QVERIFY2(uris.contains(QUrl::fromLocalFile(b).toEncoded()), uris.constData());
    }

    void listCutByXclipPastesAsAMove()
    {
        const QString x = writeFile(m_dir.filePath("B/x.jpg"));
        runXclip({ "-selection", "clipboard", "-t", "x-special/gnome-copied-files", "-i" },
                 "cut\n" + QUrl::fromLocalFile(x).toEncoded());
        ClipboardFiles read;
        QTRY_VERIFY_WITH_TIMEOUT((read = FileClipboard(*QApplication::clipboard()).files()).files
                                     == QStringList { x },
                                 10000);
        QVERIFY(read.cut);
        PvMultiPastePicThread worker(read, m_dir.filePath("A"));
        QSignalSpy finished(&worker, &QThread::finished);
        worker.start();
        QVERIFY(finished.wait(10000));
        QVERIFY(!QFileInfo::exists(x));
        QVERIFY(QFileInfo(m_dir.filePath("A/x.jpg")).isFile());
        // Taking the clipboard back lets the xclip that served it end.
        QApplication::clipboard()->setText(QStringLiteral("done"));
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char **argv)
{
    XServer server;
    if (!server.start()) {
        fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestClipboardInterop test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_clipboardinterop.moc"
