/*
 * Checks the helpers that tie the program to the desktop: the connectivity answer, starting
 * programs, the service menu entry with its script link, and the desktop shortcut. Outside effects
 * go through a fake probe, a recording starter and a log of sandbox switches, so a test compares
 * records and files. The launch context set up in initTestCase holds pointers to the starter and
 * the tree's settings, and the later slots depend on it. The starter's record and the switch log
 * outlast a slot, so slots clear the record or compare with its earlier size.
 */
#include "foundation/helpers/InstallPaths.h"
#include "foundation/helpers/ShellIntegration.h"
#include "platform/network/ConnectivityProbe.h"
#include "platform/shell/FileManagerActions.h"
#include "support/LaunchTree.h"
#include "support/RecordingSeams.h"
#include "support/SandboxRecorder.h"

#include <QApplication>
#include <QTest>
#include <optional>

namespace {
// Gives the answers a test row sets and counts the reachability questions, so a row can prove that
// the second question was not asked.
class FakeProbe : public platform::ConnectivityProbe
{
public:
    bool hasActiveLink() override { return m_link; }
    std::optional<bool> internetReachable() override
    {
        ++m_managerAsked;
        return m_verdict;
    }
    bool m_link = true;
    // An empty optional means there is no verdict at all, which is a different case from a verdict
    // of false.
    std::optional<bool> m_verdict;
    int m_managerAsked = 0;
};

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

Q_DECLARE_METATYPE(std::optional<bool>)

class TestShellIntegration : public QObject
{
    Q_OBJECT

private:
    SigningFixture m_signing;
    std::unique_ptr<LaunchTree> m_tree;
    RecordingStarter m_starter;
    std::unique_ptr<ScopedLaunchContext> m_context;

private slots:
    void initTestCase()
    {
        QVERIFY(m_signing.create());
        m_tree = std::make_unique<LaunchTree>(m_signing);
        // The context gets the address of the tree's settings and the tree's executable, so the
        // tree has to be built first.
        m_context = std::make_unique<ScopedLaunchContext>(
            &m_tree->settings(),
            corvolite::LaunchSeams { &m_starter, nullptr, m_tree->executable() });
    }
    void cleanupTestCase()
    {
        // Reverse order of creation: the context still points to the tree's settings.
        m_context.reset();
        m_tree.reset();
    }

    void connectivity_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<std::optional<bool>>("verdict");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("managerAsked");
        // A verdict of true is set here on purpose: the answer must still be false with 0
        // questions, because the link is looked at first.
        QTest::newRow("no link") << false << std::optional<bool>(true) << false << 0;
        // Without a verdict the link alone decides, so the answer is true although the question
        // was asked once.
        QTest::newRow("no manager") << true << std::optional<bool>() << true << 1;
        QTest::newRow("manager offline") << true << std::optional<bool>(false) << false << 1;
        QTest::newRow("manager online") << true << std::optional<bool>(true) << true << 1;
    }
    void connectivity()
    {
        QFETCH(bool, link);
        QFETCH(std::optional<bool>, verdict);
        QFETCH(bool, connected);
        QFETCH(int, managerAsked);
        FakeProbe probe;
        probe.m_link = link;
        probe.m_verdict = verdict;
        platform::ConnectivityProbe::setCurrent(&probe);
        const bool answer = isInternetConnected();
        // Unset before the comparisons: a failing QCOMPARE returns at once and would leave the
        // current probe pointing to a dead local.
        platform::ConnectivityProbe::setCurrent(nullptr);
        QCOMPARE(answer, connected);
        QCOMPARE(probe.m_managerAsked, managerAsked);
    }

    void shellStartGivesTheChildsId()
    {
        m_starter.m_starts.clear();
        const QString program
            = m_tree->addFile(QStringLiteral("suite/corebin/regtool"), LaunchTree::Maker);
        QCOMPARE(shellExecuteGetPid(program, QStringLiteral("/n \"a b\" /i:\"user\"")),
                 qint64(4242));
        QCOMPARE(m_starter.m_starts.size(), 1);
        // Quotes group and then vanish: "a b" stays one argument with its blank, and /i:"user"
        // becomes /i:user.
        QCOMPARE(m_starter.m_starts.constFirst().arguments,
                 (QStringList { "/n", "a b", "/i:user" }));
        // An unsigned file outside the suite directory and a bare program name both give 0, and
        // the count of starts stays at 1.
        const QString stranger
            = m_tree->addFile(QStringLiteral("elsewhere/regtool"), LaunchTree::Unsigned);
        QCOMPARE(shellExecuteGetPid(stranger, QString()), qint64(0));
        QCOMPARE(shellExecuteGetPid(QStringLiteral("regsvr32.exe"), QString()), qint64(0));
        QCOMPARE(m_starter.m_starts.size(), 1);
    }

    void shellExtension()
    {
        const int startsBefore = m_starter.m_starts.size();
        // The two refused cases must run before the accepted one, since they are proved by the
        // menu file not existing.
        registerShellExtension(m_tree->path(QStringLiteral("suite/corebin/missing")));
        QVERIFY(!QFile::exists(platform::serviceMenuPath()));
        registerShellExtension(
            m_tree->addFile(QStringLiteral("elsewhere/hook"), LaunchTree::Unsigned));
        QVERIFY(!QFile::exists(platform::serviceMenuPath()));
        // The blank and the dollar sign in the name force the quoting and escaping checked below.
        const QString hook
            = m_tree->addFile(QStringLiteral("suite/corebin/addons/pix hook$"), LaunchTree::Maker);
        const int scopesBefore = recordedSandboxSwitches().size();
        registerShellExtension(hook);
        // Registration turns switch 3 on and off again exactly once; mid() skips what earlier
        // calls logged.
        const QList<QPair<int, bool>> scopes { { 3, true }, { 3, false } };
        QCOMPARE(recordedSandboxSwitches().mid(scopesBefore), scopes);
        // The C++ literal "\\\\$" below is two backslashes and a dollar, so hook$ is expected in
        // the file as hook\\$.
        const QByteArray menu = fileText(platform::serviceMenuPath());
        // Quoted for the Exec rules ("\$"), then escaped as a value of the file ("\\$").
        QVERIFY(
            menu.contains("\nExec=\"" + QString(hook).replace("$", "\\\\$").toUtf8() + "\" %F\n"));
        QVERIFY(menu.contains("MimeType=image/*;"));
        const QFileInfo script(platform::nautilusScriptPath(QStringLiteral("Ovra Photo")));
        QCOMPARE(script.symLinkTarget(), hook);
        // Registering again replaces both.
        registerShellExtension(hook);
        QCOMPARE(fileText(platform::serviceMenuPath()), menu);
        // A new QFileInfo is built because the first one may answer from its cache.
        QCOMPARE(QFileInfo(script.filePath()).symLinkTarget(), hook);
        // Installing the entry starts nothing.
        QCOMPARE(m_starter.m_starts.size(), startsBefore);
    }

    void desktopShortcutTwice()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // This removes the directory itself, so the helper has to manage without an existing one,
        // and the listing below holds nothing older.
        QDir(desktop).removeRecursively();
        const int scopesBefore = recordedSandboxSwitches().size();
        createDesktopShortcut();
        const QList<QPair<int, bool>> scopes { { 1, true }, { 1, false } };
        QCOMPARE(recordedSandboxSwitches().mid(scopesBefore), scopes);
        createDesktopShortcut();
        const QStringList files = QDir(desktop).entryList(QDir::Files);
        // The second call must overwrite the first entry, not add another file beside it.
        QCOMPARE(files, QStringList { QStringLiteral("Ovra Photo.desktop") });
        const QByteArray text = fileText(desktopShortcutPath());
        QVERIFY(text.contains("\nExec=\"" + suiteLauncherPath().toUtf8()
                              + "\" \"/pixgate\" \"/photo\" \"/src=photo_public_shortcut\"\n"));
        // Path is the tree's root without its last character, which chopped(1) drops.
        QVERIFY(text.contains("\nPath=" + m_tree->path(QString()).chopped(1).toUtf8() + "\n"));
        QVERIFY(QFileInfo(desktopShortcutPath()).isExecutable());
    }
};

QTEST_MAIN(TestShellIntegration)

#include "tst_shellintegration.moc"
