/*
 * Checks how keyboard shortcuts drive commands and tools by sending real key clicks to a visible
 * window. PShortcut objects are tied to a PCommand whose triggered signal is counted, and
 * PMultiShortcut objects to a controller that records the tool numbers it is asked to run. Each
 * test gets a new window, attaches its shortcuts, activates the window through showActive() and
 * then presses the key. Several tests remove the command or controller early, because a shortcut
 * has to survive its target.
 */
#include "FakeController.h"
#include "foundation/core/PCommand.h"
#include "skin/widgets/PMultiShortcut.h"
#include "skin/widgets/PShortcut.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class TestShortcuts : public QObject
{
    Q_OBJECT

private:
    // The shortcuts made with new are parented to this window and go with it in cleanup().
    // Commands local to a test are therefore destroyed before the shortcuts that refer to them.
    QWidget *m_window = nullptr;

    // Shortcuts with window context react only while their window is active, so a key sent before
    // activation would be lost.
    void showActive()
    {
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

private slots:
    void init()
    {
        m_window = new QWidget;
        m_window->resize(200, 100);
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void keyTriggersTheCommand()
    {
        PCommand command(nullptr, PCmdNext);
        command.setEnabled(true);
        new PShortcut(QKeySequence(Qt::Key_Right), m_window, Qt::WindowShortcut, &command);
        QSignalSpy triggered(&command, &PCommand::triggered);
        showActive();
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(triggered.count(), 1);
        QVERIFY(command.isFromShortcut());
    }

    void ambiguousKeyStillFires()
    {
        PCommand first(nullptr, PCmdNext);
        PCommand second(nullptr, PCmdLast);
        first.setEnabled(true);
        second.setEnabled(true);
        new PShortcut(QKeySequence(Qt::Key_End), m_window, Qt::WindowShortcut, &first);
        new PShortcut(QKeySequence(Qt::Key_End), m_window, Qt::WindowShortcut, &second);
        QSignalSpy firstTriggered(&first, &PCommand::triggered);
        QSignalSpy secondTriggered(&second, &PCommand::triggered);
        showActive();
        QTest::keyClick(m_window, Qt::Key_End);
        // For an ambiguous key Qt emits activatedAmbiguously on one of the shortcuts in place of
        // activated. Which command runs is left open; the sum demands that exactly one does.
        QCOMPARE(firstTriggered.count() + secondTriggered.count(), 1);
    }

    void shortcutFollowsTheCommandsEnabledState()
    {
        PCommand command(nullptr, PCmdDelete);
        auto *shortcut
            = new PShortcut(QKeySequence(Qt::Key_Delete), m_window, Qt::WindowShortcut, &command);
        QSignalSpy triggered(&command, &PCommand::triggered);
        // The command was not enabled after construction, and the shortcut has to take over that
        // state at once, before any change is signalled.
        QVERIFY(!shortcut->isEnabled());
        showActive();
        QTest::keyClick(m_window, Qt::Key_Delete);
        QCOMPARE(triggered.count(), 0);

        command.setEnabled(true);
        QVERIFY(shortcut->isEnabled());
        QTest::keyClick(m_window, Qt::Key_Delete);
        QCOMPARE(triggered.count(), 1);

        command.setEnabled(false);
        QVERIFY(!shortcut->isEnabled());
    }

    void withoutCommandStaysEnabledAndFiresNothing()
    {
        auto *shortcut = new PShortcut(QKeySequence(Qt::Key_Escape), m_window, Qt::WindowShortcut,
                                       nullptr, "details", "escape");
        QVERIFY(shortcut->isEnabled());
        QCOMPARE(shortcut->text1(), QStringLiteral("details"));
        QCOMPARE(shortcut->text2(), QStringLiteral("escape"));
        QSignalSpy activated(shortcut, &QShortcut::activated);
        showActive();
        QTest::keyClick(m_window, Qt::Key_Escape);
        QCOMPARE(activated.count(), 1);
        // A direct call reaches the handler with no command set and must simply return.
        shortcut->onShortcut();
    }

    void commandGoneBeforeItsShortcut()
    {
        auto *command = new PCommand(nullptr, PCmdFirst);
        command->setEnabled(true);
        auto *shortcut
            = new PShortcut(QKeySequence(Qt::Key_Home), m_window, Qt::WindowShortcut, command);
        delete command;
        // The shortcut has to notice the deletion and report null. The key press that follows
        // would otherwise reach a destroyed command.
        QCOMPARE(shortcut->command(), nullptr);
        showActive();
        QTest::keyClick(m_window, Qt::Key_Home);
    }

    void toolShortcutRunsTheTool_data()
    {
        QTest::addColumn<bool>("ambiguous");
        QTest::newRow("single") << false;
        QTest::newRow("ambiguous") << true;
    }
    void toolShortcutRunsTheTool()
    {
        QFETCH(bool, ambiguous);
        FakeController controller;
        new PMultiShortcut(QKeySequence("Ctrl+E"), m_window, Qt::WindowShortcut, &controller, 7);
        if (ambiguous)
            new PMultiShortcut(QKeySequence("Ctrl+E"), m_window, Qt::WindowShortcut, &controller,
                               7);
        showActive();
        QTest::keyClick(m_window, Qt::Key_E, Qt::ControlModifier);
        // The list must hold a single 7 in both rows, so two shortcuts on the same key may not run
        // the tool twice.
        QCOMPARE(controller.tools, QList<int>({ 7 }));
    }

    void toolShortcutWithoutController()
    {
        auto *controller = new FakeController;
        auto *shortcut = new PMultiShortcut(QKeySequence("Ctrl+T"), m_window, Qt::WindowShortcut,
                                            controller, 3);
        delete controller;
        shortcut->onOpenPluginFunc();
        QObject plain;
        // The target here is alive but is no controller, so the call must do nothing. This
        // shortcut is a local, destroyed on return and so before cleanup() deletes its parent
        // window.
        PMultiShortcut other(QKeySequence("Ctrl+U"), m_window, Qt::WindowShortcut, &plain, 4);
        other.onOpenPluginFunc();
        QCOMPARE(shortcut->tool(), 3);
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
