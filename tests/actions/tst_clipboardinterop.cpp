// Copied and cut files go through a real X clipboard to and from xclip, as they would to and
// from a file manager. The test runs its own X server and stops it at the end.
#include "actions/menus/FileClipboard.h"
#include "actions/workers/PvMultiPastePicThread.h"
#include "tests/support/VirtualXServer.h"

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
        // Waits on the thread itself: a spy on finished() would miss a run that ends before the
        // spy starts waiting.
        worker.start();
        QVERIFY(worker.wait(60000));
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
    VirtualXServer server;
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
