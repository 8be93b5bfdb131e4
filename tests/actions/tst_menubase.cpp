/*
 * Checks three things: how PhotoMenu removes controlled entries while it is shown, how it places
 * itself on show, and how it notes presses outside. It also checks how EntryControl turns a JSON
 * file into answers about which entries are hidden. The menu tests build a small menu, show it
 * without blocking, and compare its action list, position or flag before and after it is hidden.
 * The JSON tests write a file into a temporary folder and query the resulting control directly,
 * with no menu involved. Most tests are table driven, with a _data method supplying the rows.
 */
#include "actions/PhotoMenu.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/EntryControl.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::EntryControl;

namespace {

// The name is stored twice: as the text, which names() reads back for the comparisons, and as the
// controlName property. The entries x and y inserted later get a text only.
QAction *addNamed(PhotoMenu &menu, const QString &name)
{
    QAction *action = menu.addAction(name);
    action->setProperty("controlName", name);
    return action;
}

QStringList names(const QList<QAction *> &actions)
{
    QStringList result;
    for (QAction *action : actions)
        result << action->text();
    return result;
}

// Sets only hiddenEntries; the other rules keep their defaults, so the AI strategy tested further
// down is not configured here.
EntryControl hiding(const QSet<QString> &hidden)
{
    EntryControl::Rules rules;
    rules.hiddenEntries = hidden;
    return EntryControl(rules);
}

} // namespace

class TestMenuBase : public QObject
{
    Q_OBJECT

private slots:
    // Pins the scale to 1.0 so that the plain pixel offsets expected in adjustOnShow hold on any
    // display.
    void initTestCase() { setDpiScaleFactorOverride(1.0); }

    // Each scenario: entries a..d, the hidden ones, what happens while shown, the entries shown
    // and the entries after hiding.
    void hideAndRestore_data()
    {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("whileShown");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("restored");
        QTest::newRow("nothing hidden") << QStringList() << "" << QStringList { "a", "b", "c", "d" }
                                        << QStringList { "a", "b", "c", "d" };
        QTest::newRow("last entry") << QStringList { "d" } << "" << QStringList { "a", "b", "c" }
                                    << QStringList { "a", "b", "c", "d" };
        // With b hidden the menu holds a, c, d. Inserting x before c and appending y gives a, x,
        // c, d, y. On hiding, b goes directly before its follower c, not back to its old index,
        // which gives a, x, b, c, d, y.
        QTest::newRow("before its follower after inserts")
            << QStringList { "b" } << "insert x before c, append y" << QStringList { "a", "c", "d" }
            << QStringList { "a", "x", "b", "c", "d", "y" };
        // The entry that followed b is hidden too, so restoring has to cope with a follower that
        // is itself missing from the menu and still give the original order.
        QTest::newRow("two in a row") << QStringList { "b", "c" } << "" << QStringList { "a", "d" }
                                      << QStringList { "a", "b", "c", "d" };
        // The shown column is compared before the deletion, so c is still in it. With c gone, b
        // has no follower to go before and lands at the end, after d.
        QTest::newRow("follower deleted")
            << QStringList { "b" } << "delete c" << QStringList { "a", "c", "d" }
            << QStringList { "a", "d", "b" };
        // An entry destroyed while it is out of the menu must simply be forgotten; restoring it
        // would touch a deleted action.
        QTest::newRow("hidden entry deleted")
            << QStringList { "b" } << "delete b" << QStringList { "a", "c", "d" }
            << QStringList { "a", "c", "d" };
    }
    void hideAndRestore()
    {
        QFETCH(QStringList, hidden);
        QFETCH(QString, whileShown);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, restored);
        // Declared before the menu, which is given its address, so it is destroyed after the menu.
        const EntryControl control = hiding(QSet<QString>(hidden.begin(), hidden.end()));
        PhotoMenu menu;
        menu.setEntryControl(&control);
        QHash<QString, QAction *> byName;
        for (const QString &name : QStringList { "a", "b", "c", "d" })
            byName.insert(name, addNamed(menu, name));
        // popup() returns at once, unlike exec(), so the test can change the menu while it is on
        // screen.
        menu.popup(QPoint(50, 50));
        QVERIFY(menu.isVisible());
        QCOMPARE(names(menu.actions()), shown);
        if (whileShown.startsWith("insert")) {
            menu.insertAction(byName["c"], new QAction("x", &menu));
            menu.addAction("y");
        } else if (whileShown == "delete c") {
            // Destroying a QAction also takes it out of the widgets it was added to, so the menu
            // loses c without a removeAction() call.
            delete byName["c"];
        } else if (whileShown == "delete b") {
            delete byName["b"];
        }
        menu.hide();
        QCOMPARE(names(menu.actions()), restored);
    }

    void aiEntriesFollowTheStrategy_data()
    {
        QTest::addColumn<bool>("aiSwitch");
        // An invalid QVariant stands for a file with no aiAnswers section, which is a different
        // case from an answer of false.
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("switch off") << false << QVariant() << false;
        QTest::newRow("no answer") << true << QVariant() << true;
        QTest::newRow("answer false") << true << QVariant(false) << true;
        QTest::newRow("answer true") << true << QVariant(true) << false;
    }
    // An AI entry is hidden when the switch is on and the answer is missing or false. The ordinary
    // hiddenEntries rule must hold whatever the switch says, so the Print entry is checked in each
    // row.
    void aiEntriesFollowTheStrategy()
    {
        QFETCH(bool, aiSwitch);
        QFETCH(QVariant, answer);
        QFETCH(bool, hidden);
        QTemporaryDir dir;
        QFile file(dir.filePath("entrycontrol.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The object is left open here, because the optional aiAnswers part may follow; the
        // closing brace is added when the bytes are written.
        QByteArray json = "{\"aiEntryControl\": " + QByteArray(aiSwitch ? "true" : "false")
            + ", \"aiEntries\": [\"AIErasePen\"], \"hiddenEntries\": [\"photo/cmd/Print\"]";
        if (answer.isValid())
            json += ", \"aiAnswers\": {\"AIErasePen\": "
                + QByteArray(answer.toBool() ? "true" : "false") + "}";
        file.write(json + "}");
        // Closing flushes the buffered bytes, so fromFile() reads the complete text.
        file.close();
        const EntryControl control = EntryControl::fromFile(file.fileName());
        QCOMPARE(control.isMenuEntryHidden("AIErasePen"), hidden);
        QVERIFY(control.isMenuEntryHidden("photo/cmd/Print"));
        // An entry without a name must stay visible.
        QVERIFY(!control.isMenuEntryHidden(QString()));
    }

    void missingOrMalformedFileHidesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content means that no file is created at all, as the test skips the writing step
        // for it.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{hidden");
        // This is well-formed JSON, but its top level is an array instead of an object, so the
        // name inside it must not count as hidden.
        QTest::newRow("an array") << QByteArray("[\"photo/cmd/Print\"]");
    }
    void missingOrMalformedFileHidesNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("entrycontrol.json");
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const EntryControl control = EntryControl::fromFile(path);
        QVERIFY(!control.isMenuEntryHidden("photo/cmd/Print"));
        QVERIFY(!control.isMenuEntryHidden("AIErasePen"));
    }

    void adjustOnShow_data()
    {
        QTest::addColumn<bool>("tall");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("expected");
        QTest::newRow("room below") << false << QPoint(100, 100) << "shifted";
        // Relies on a primary screen whose available area ends shortly below 590; with more room
        // there the menu would not need raising.
        QTest::newRow("would pass the bottom") << false << QPoint(100, 590) << "raised";
        // Raised to end at the bottom it would start above the top: it stays.
        QTest::newRow("taller than the screen") << true << QPoint(100, 20) << "kept";
    }
    void adjustOnShow()
    {
        QFETCH(bool, tall);
        QFETCH(QPoint, at);
        QFETCH(QString, expected);
        PhotoMenu menu;
        menu.setAdjustOnShow(true);
        // The 800 pixels of vertical margin make the menu tall without hundreds of entries. The
        // top margin also enters the expected position: 20 + 500 + 2 = 522.
        if (tall)
            menu.setContentsMargins(8, 500, 8, 300);
        for (int i = 0; i < 3; ++i)
            menu.addAction(QString("entry %1").arg(i));
        menu.move(at);
        menu.show();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const int height = menu.sizeHint().height();
        // The shift is 4 to the right and the top margin plus 2 downwards, so a menu moved to x
        // 100 ends up at 104 in all three rows.
        const int shiftedY = at.y() + menu.contentsMargins().top() + 2;
        QCOMPARE(menu.pos().x(), at.x() + 4);
        // A raised menu is placed by the last row inside the area, since QRect::bottom() is top +
        // height - 1. The kept case expects the same y as the shifted one: the downward shift
        // still applies and only the raising is left out.
        if (expected == "shifted")
            QCOMPARE(menu.pos().y(), shiftedY);
        else if (expected == "raised")
            QCOMPARE(menu.pos().y(), area.bottom() - height);
        else
            QCOMPARE(menu.pos().y(), shiftedY);
    }

    void pressOutsideIsNotedUntilTheNextShow()
    {
        PhotoMenu menu;
        menu.addAction("entry");
        menu.popup(QPoint(50, 50));
        QVERIFY(!menu.pressedOutside());
        const QPoint outside = menu.geometry().bottomRight() + QPoint(30, 30);
        // Sent straight to the menu, so no real pointer is needed. The event carries the point
        // both in menu coordinates and in global ones, and the two must agree.
        QMouseEvent press(QEvent::MouseButtonPress, menu.mapFromGlobal(outside), outside,
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&menu, &press);
        QVERIFY(menu.pressedOutside());
        menu.hide();
        // The note outlives hide(), so a caller can still read it after the menu closes; showing
        // the menu again is what clears it.
        menu.popup(QPoint(50, 50));
        QVERIFY(!menu.pressedOutside());
    }
};

QTEST_MAIN(TestMenuBase)
#include "tst_menubase.moc"
