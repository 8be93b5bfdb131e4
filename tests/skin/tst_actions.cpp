/*
 * Checks how the builder functions tie a PAction to a command or to a picture controller. Command
 * actions mirror the state of their PCommand and pass clicks and shortcuts on to it; variant
 * actions carry data and stay independent of the command; image actions ask an ActionController
 * for its state and files and launch an app entry through it. init() gives each test a fresh
 * window that owns the actions, and signal spies or the FakeController's records show what was
 * passed on.
 */
#include "FakeController.h"
#include "foundation/core/PCommand.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWidgetAction>

class TestActions : public QObject
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

private slots:
    void init()
    {
        m_window = new QWidget;
        m_window->resize(200, 100);
    }
    // Runs after the test function's locals are gone, so the actions, which the window deletes,
    // outlive any command or controller on the test's stack.
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void nullCommandGivesAFreeAction()
    {
        PAction *action = createCommandAction(m_window, "Open", nullptr, QKeySequence("F2"));
        QVERIFY(action->isEnabled());
        QVERIFY(action->isVisible());
        // A property that was never set reads as an empty string, so this shows that no control
        // name was given.
        QCOMPARE(action->property("controlName").toString(), QString());
        QCOMPARE(action->parent(), m_window);
        QVERIFY(m_window->actions().contains(action));
        QCOMPARE(action->text(), QStringLiteral("Open"));
        QCOMPARE(action->shortcut(), QKeySequence("F2"));
    }

    void actionFollowsItsCommand()
    {
        PCommand command(nullptr, PCmdReName);
        PAction *action = createIconCommandAction(m_window, QIcon(), "Rename", &command, {});
        QCOMPARE(action->property("controlName").toString(), QStringLiteral("photo/cmd/ReName"));
        QVERIFY2(!action->isEnabled(), "a new command is disabled");

        command.setEnabled(true);
        QVERIFY(action->isEnabled());
        command.setEnabled(false);
        QVERIFY(!action->isEnabled());

        // Sent by hand, so that the action is seen to react to the signal itself.
        emit command.visibleChanged(false);
        QVERIFY(!action->isVisible());
    }

    void clickReachesTheCommand()
    {
        PCommand command(nullptr, PCmdDetails);
        command.setEnabled(true);
        command.setChecked(true);
        PAction *action = createCommandAction(m_window, "Details", &command);
        QSignalSpy triggered(&command, &PCommand::triggered);

        // The shortcut comes first to leave its mark on the command; the click after it has to
        // clear that mark and name the action as the sender.
        command.onShortcut();
        action->trigger();
        QCOMPARE(triggered.count(), 2);
        // Index 1 is the emission from the click; it reports the checked state set on the command
        // above.
        QCOMPARE(triggered.at(1).at(0).toBool(), true);
        QVERIFY(!command.isFromShortcut());
        QCOMPARE(command.lastSender(), action);
    }

    // A key press takes another path than a click: shortCutTriggered fires and the command is
    // triggered, while the action's own triggered signal stays silent.
    void shortcutTriggersTheCommandNotTheAction()
    {
        PCommand command(nullptr, PCmdDelete);
        command.setEnabled(true);
        PAction *action
            = createCommandAction(m_window, "Delete", &command, QKeySequence(Qt::Key_F8));
        QSignalSpy commandTriggered(&command, &PCommand::triggered);
        QSignalSpy actionTriggered(action, &QAction::triggered);
        QSignalSpy shortcut(action, &PAction::shortCutTriggered);
        m_window->show();
        m_window->activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so the key must not be
        // sent earlier.
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        QTest::keyClick(m_window, Qt::Key_F8);
        QCOMPARE(shortcut.count(), 1);
        QCOMPARE(commandTriggered.count(), 1);
        QCOMPARE(actionTriggered.count(), 0);
        QVERIFY(command.isFromShortcut());

        command.setEnabled(false);
        QTest::keyClick(m_window, Qt::Key_F8);
        // Still 1 from the first key press: a disabled command ignores the shortcut.
        QCOMPARE(commandTriggered.count(), 1);
    }

    void variantActionKeepsItsDataAndLeavesTheCommandAlone()
    {
        PCommand command(nullptr, PCmdOpenWithApp);
        command.setEnabled(true);
        const QVariantMap data { { "exe", "/usr/bin/viewer" }, { "index", 2 } };
        PAction *action
            = createIconVariantCommandAction(m_window, QIcon(), "Viewer", &command, data, {});
        QCOMPARE(action->dataMap(), data);
        QCOMPARE(action->property("controlName").toString(),
                 QStringLiteral("photo/cmd/OpenWithApp"));
        QSignalSpy triggered(&command, &PCommand::triggered);
        // This is PAction's own signal, which carries the data map, and not the one inherited from
        // QAction with its checked flag.
        QSignalSpy variant(action, &PAction::triggered);
        action->trigger();
        QCOMPARE(triggered.count(), 0);
        QCOMPARE(variant.count(), 0);

        command.setEnabled(false);
        QVERIFY2(action->isEnabled(), "not tied to the command");

        // A plain trigger() sent nothing above; it takes this slot to emit the data.
        action->onTriggeredWithVariant(false);
        QCOMPARE(variant.count(), 1);
        QCOMPARE(variant.at(0).at(0).toMap(), data);
    }

    void imageActionEnabledByPictureState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        // Of the three states, 2 alone enables the action; a controller being present is not
        // enough.
        QTest::newRow("loaded") << 2 << true;
        QTest::newRow("the browser's controller") << 3 << false;
        QTest::newRow("nothing") << 0 << false;
    }
    void imageActionEnabledByPictureState()
    {
        QFETCH(int, state);
        FakeController controller;
        controller.state = state;
        PAction *action
            = createImageAction(m_window, QIcon(), "Print", printEntry(), &controller, {});
        QTEST(action->isEnabled(), "enabled");
        QCOMPARE(action->property("controlName").toString(), QStringLiteral("app/photoprint"));
        QCOMPARE(action->controller(), &controller);
    }

    void imageActionWithoutControllerIsDisabled()
    {
        PAction *action = createImageAction(m_window, QIcon(), "Print", printEntry(), nullptr, {});
        QVERIFY(!action->isEnabled());
        // Called directly, so that the slot itself has to cope with the missing controller.
        action->onTriggeredAppInfo(false);
        // An object that does not implement ActionController counts as no controller.
        QObject plain;
        PAction *other = createImageAction(m_window, QIcon(), "Print", printEntry(), &plain, {});
        QVERIFY(!other->isEnabled());
    }

    void imageActionFollowsImageLoaded()
    {
        SignallingController controller;
        PAction *action
            = createImageAction(m_window, QIcon(), "Print", printEntry(), &controller, {});
        // The state is still the default 3, so the action starts disabled. From here on the signal
        // decides, although the state stays at 3 throughout.
        QVERIFY(!action->isEnabled());
        emit controller.imageLoaded(true);
        QVERIFY(action->isEnabled());
        emit controller.imageLoaded(false);
        QVERIFY(!action->isEnabled());
    }

    void imageActionLaunchesTheEntry_data()
    {
        QTest::addColumn<QString>("fileList");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("files");
        // Both sources are filled here, and the file list wins; the selected path is used only
        // when the list is empty.
        QTest::newRow("the controller's file list") << "/a.png|/b.png"
                                                    << "/c.png"
                                                    << "/a.png|/b.png";
        QTest::newRow("else the selected picture") << ""
                                                   << "/c.png"
                                                   << "/c.png";
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << "";
    }
    void imageActionLaunchesTheEntry()
    {
        FakeController controller;
        // FakeController has no imageLoaded signal, so the state has to be 2 before the action is
        // created for it to start enabled.
        controller.state = 2;
        QFETCH(QString, fileList);
        QFETCH(QString, selected);
        controller.fileList = fileList;
        controller.selectedPath = selected;
        PAction *action
            = createImageAction(m_window, QIcon(), "Print", printEntry(), &controller, {});
        // Set after creation, yet the launch carries it.
        action->setTag("systemconfig");
        action->trigger();
        QCOMPARE(controller.launches.size(), 1);
        QCOMPARE(controller.launches.at(0).entry.name, QStringLiteral("PhotoPrint"));
        QCOMPARE(controller.launches.at(0).tag, QStringLiteral("systemconfig"));
        QTEST(controller.launches.at(0).files, "files");
    }

    void imageActionOutlivingItsController()
    {
        auto *controller = new FakeController;
        controller->state = 2;
        PAction *action
            = createImageAction(m_window, QIcon(), "Print", printEntry(), controller, {});
        // The action must notice the deletion: its controller reads as null, and the trigger after
        // that has to pass without touching the old object.
        delete controller;
        QCOMPARE(action->controller(), nullptr);
        action->trigger();
    }

    void widgetAction()
    {
        // No delete is needed: a QWidgetAction takes ownership of its default widget.
        auto *label = new QLabel("zoom");
        QWidgetAction *action = createWidgetAction(m_window, label);
        QCOMPARE(action->defaultWidget(), label);
        QCOMPARE(action->parent(), m_window);
        QVERIFY(m_window->actions().contains(action));
    }

private:
    static PhotoAppInfo printEntry()
    {
        PhotoAppInfo entry;
        entry.name = "PhotoPrint";
        entry.type = "pluginApp";
        entry.pluginName = "photoprint";
        entry.params = "/action=";
        return entry;
    }
};

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
