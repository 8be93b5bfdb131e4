/*
 * Exercises PCommand and the id-to-name lookup behind it. The table tests go through
 * commandNameById, and the name of a command object agrees with that lookup. The state tests build
 * a fresh command, drive it through its setters and its trigger slots, and count emissions with
 * QSignalSpy. The enabled flag decides whether a trigger is passed on, while the origin of the
 * trigger and its sender are recorded even when it is not.
 */
#include "foundation/core/PCommand.h"

#include <QSignalSpy>
#include <QTest>

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void namesById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("first id") << 1 << "OpenFile";
        // Ids 6 and 63 lie between the first id, 1, and the last, 119, yet have no name, so a
        // range check does not prove that an id is named.
        QTest::newRow("gap after Details") << 6 << "";
        QTest::newRow("gap after WindowTopping") << 63 << "";
        QTest::newRow("PicToTxt") << 51 << "PicToTxt";
        QTest::newRow("PicToWord") << 52 << "PicToWord";
        QTest::newRow("ReName keeps its capital N") << 77 << "ReName";
        QTest::newRow("last id") << 119 << "ErasePenShortcut";
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("past the table") << 120 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void namesById()
    {
        QFETCH(int, id);
        QTEST(commandNameById(id), "name");
    }

    void enumeratorsCarryTheirIds()
    {
        QCOMPARE(int(PCmdOpenFile), 1);
        QCOMPARE(int(PCmdReName), 77);
        QCOMPARE(commandNameById(PCmdBatchMove), QStringLiteral("BatchMove"));
        QCOMPARE(PCommand(nullptr, PCmdPicToWord).name(), QStringLiteral("PicToWord"));
    }

    void tableHoldsSixtyThreeDistinctNames()
    {
        QSet<QString> names;
        int named = 0;
        // The scan starts below zero and runs well past 119, so a name returned for an
        // out-of-range id would raise the count above 63.
        for (int id = -10; id < 1000; ++id) {
            const QString name = commandNameById(id);
            if (name.isEmpty())
                continue;
            ++named;
            // The set swallows duplicates while the counter does not; both reaching 63 shows that
            // no two ids share a name.
            names.insert(name);
        }
        QCOMPARE(named, 63);
        QCOMPARE(names.size(), 63);
    }

    void newCommandState()
    {
        PCommand command(nullptr, PCmdPrint);
        QVERIFY(command.isVisible());
        // A command starts disabled, so a test that expects a signal has to call setEnabled(true)
        // first.
        QVERIFY(!command.isEnabled());
        QVERIFY(!command.isChecked());
        QVERIFY(!command.isFromShortcut());
        QCOMPARE(command.lastSender(), nullptr);
    }

    void disabledCommandDropsTriggers()
    {
        PCommand command(nullptr, PCmdDelete);
        QSignalSpy triggered(&command, &PCommand::triggered);
        command.onTriggered();
        command.onTriggered(true);
        command.onShortcut();
        QCOMPARE(triggered.count(), 0);

        command.setEnabled(true);
        command.onTriggered();
        command.onTriggered(true);
        command.onShortcut();
        QCOMPARE(triggered.count(), 3);
        // The spy's three entries include the one from onTriggered(true), and it carries false as
        // well, because the command is unchecked.
        for (const QList<QVariant> &arguments : triggered)
            QCOMPARE(arguments.at(0).toBool(), false);

        command.setEnabled(false);
        command.onTriggered();
        QCOMPARE(triggered.count(), 3);
    }

    void stateChangesEmitOnlyOnChange_data()
    {
        QTest::addColumn<bool>("checkedFlag");
        QTest::newRow("checked") << true;
        QTest::newRow("enabled") << false;
    }
    void stateChangesEmitOnlyOnChange()
    {
        QFETCH(bool, checkedFlag);
        PCommand command(nullptr, PCmdDetails);
        // Both signals take a single bool, so the two member pointers have one type and the
        // conditional expression compiles.
        QSignalSpy changed(&command,
                           checkedFlag ? &PCommand::checkedChanged : &PCommand::enableChanged);
        auto set = [&](bool value) {
            checkedFlag ? command.setChecked(value) : command.setEnabled(value);
        };
        set(false);
        QCOMPARE(changed.count(), 0);
        set(true);
        set(true);
        // Of the two set(true) calls only the first changes the flag, so the count goes from 0 to
        // 1.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        set(false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
    }

    void triggerEmitsOwnCheckedFlagNotTheArgument()
    {
        PCommand command(nullptr, PCmdDetails);
        command.setEnabled(true);
        command.setChecked(true);
        QSignalSpy triggered(&command, &PCommand::triggered);
        command.onTriggered(false);
        QCOMPARE(triggered.count(), 1);
        // The slot was given false, yet the signal carries true, the command's own checked state.
        QCOMPARE(triggered.at(0).at(0).toBool(), true);
    }

    void shortcutFlagFollowsTheLastTrigger()
    {
        PCommand command(nullptr, PCmdNext);
        command.onShortcut();
        QVERIFY2(command.isFromShortcut(), "recorded even while disabled");
        command.onTriggered();
        QVERIFY(!command.isFromShortcut());
        command.onShortcut();
        command.onTriggered(false);
        QVERIFY(!command.isFromShortcut());
    }

    void lastSenderIsTheSignallingObject()
    {
        PCommand command(nullptr, PCmdCopy);
        auto *button = new PCommand(nullptr, PCmdPrint);
        // The trigger has to arrive through a real signal for a sender to exist. qOverload picks
        // the bool version of the slot, since onTriggered can also be called without an argument.
        connect(button, &PCommand::checkedChanged, &command,
                qOverload<bool>(&PCommand::onTriggered));
        button->setChecked(true);
        QCOMPARE(command.lastSender(), button);

        command.onTriggered();
        // A direct call has no signalling object and leaves the earlier sender in place.
        QCOMPARE(command.lastSender(), button);
        delete button;
        // Deleting the sender clears the record, so lastSender does not return a dangling pointer.
        QCOMPARE(command.lastSender(), nullptr);
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
