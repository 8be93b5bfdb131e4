/*
 * Runs _updateOpenWithList() against a fake application list and a stub controller, then checks
 * the menu it leaves behind. A test sets the controller's selected path and files applications
 * under a MIME type in the fake, makes the call, and reads back the menu's actions, their data
 * maps and the types the fake was asked for. The fake is reached through the process-wide
 * OpenWithApps pointer, so init() must have installed it before a call. No picture file has to
 * exist, since the type follows from the path's extension.
 */
#include "foundation/core/PCommand.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/ActionController.h"
#include "skin/widgets/KMenu.h"
#include "skin/widgets/OpenWithMenu.h"
#include "skin/widgets/PAction.h"
#include "tests/support/FakeOpenWithApps.h"

#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPrefix = QStringLiteral("PvViewMenu_OpenWithAction_");

// A picture controller with a selected picture and the two commands the list uses.
class Controller : public QObject, public ActionController
{
    Q_OBJECT
    Q_INTERFACES(ActionController)

public:
    // The two commands already exist here, because default member initialisers run before the
    // constructor's body.
    Controller()
    {
        openWith->setEnabled(true);
        openAs->setEnabled(true);
    }

    // Empty until a test sets it, and empty stands for no selected picture. Both path getters
    // below return it, so the list sees the same path whichever one it asks.
    QString selected;
    PCommand *openWith = new PCommand(this, PCmdOpenFile);
    PCommand *openAs = new PCommand(this, PCmdOpenAs);

    int pictureState() const override { return 2; }
    QString fileListText() const override { return selected; }
    QString selectedImagePath() const override { return selected; }
    void launchAppEntry(const PhotoAppInfo &, const QString &, const QString &) override { }
    void runTool(int) override { }
    PCommand *commandByName(const QString &) const override { return nullptr; }
    void runAppInfoEntry(const PhotoAppInfo &, const QString &, const int &,
                         const QString &) override
    {
    }
};

// Builds one list entry, with an id made from the lower-cased name: "Viewer" gives
// "viewer.desktop". The icon is a file path and stays null unless a test is about icons.
platform::OpenWithApp app(const QString &name, const QString &executable = "viewer",
                          const QString &icon = QString())
{
    return { name.toLower() + ".desktop", executable, name, icon };
}

// Separators become "-", so that a single list comparison covers the entries, their order and the
// place of the separator.
QStringList objectNames(const QMenu &menu)
{
    QStringList names;
    for (const QAction *action : menu.actions())
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// Null when the index is out of range or the action is no PAction, so callers that go on to use
// several of its members verify it first.
PAction *entry(const QMenu &menu, int index)
{
    return qobject_cast<PAction *>(menu.actions().value(index));
}

} // namespace

class TestOpenWithMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutPictureTheMenuIsEmpty();
    void listsTheApplicationsThenOpenWithOther();
    void rebuildingReplacesTheEntries();
    void skipsApplicationsWithoutNames_data();
    void skipsApplicationsWithoutNames();
    void longNameIsElidedInTheLabelOnly();
    void pathWithoutExtensionHasOnlyOpenWithOther_data();
    void pathWithoutExtensionHasOnlyOpenWithOther();
    void iconComesFromTheEntrysIconFile();

private:
    platform::FakeOpenWithApps *m_apps = nullptr;
};

// Runs before each test and each data row, so askedTypes starts empty every time. The scale is
// pinned to 1.0 because the label's width limit is checked in plain pixels.
void TestOpenWithMenu::init()
{
    setDpiScaleFactorOverride(1.0);
    m_apps = new platform::FakeOpenWithApps;
    platform::OpenWithApps::setCurrent(m_apps);
}

void TestOpenWithMenu::cleanup()
{
    // Unregistered before it is deleted, so the process-wide pointer never refers to a destroyed
    // fake.
    platform::OpenWithApps::setCurrent(nullptr);
    delete m_apps;
    m_apps = nullptr;
    setDpiScaleFactorOverride(0);
}

void TestOpenWithMenu::withoutPictureTheMenuIsEmpty()
{
    Controller controller;
    skin::KMenu menu(false);
    // The menu owns this action, so the guarded pointer turns null only if the update destroys it
    // rather than merely taking it out.
    QPointer<QAction> old = menu.addAction("stale");
    m_apps->appsByType["image/jpeg"] = { app("Viewer") };

    _updateOpenWithList(&menu, &controller, PCmdOpenFile);

    QVERIFY(menu.actions().isEmpty());
    QVERIFY(old.isNull());
    // Without a path the application list is not even asked, although the fake has a viewer to
    // offer.
    QVERIFY(m_apps->askedTypes.isEmpty());
}

void TestOpenWithMenu::listsTheApplicationsThenOpenWithOther()
{
    Controller controller;
    controller.selected = "/pics/holiday.jpg";
    skin::KMenu menu(false);
    m_apps->appsByType["image/jpeg"]
        = { app("Viewer", "/usr/bin/viewer"), app("Editor", "editor") };

    _updateOpenWithList(&menu, &controller, PCmdOpenFile);

    // One query for one update, with the type taken from ".jpg".
    QCOMPARE(m_apps->askedTypes, QStringList({ "image/jpeg" }));
    QCOMPARE(
        objectNames(menu),
        QStringList({ kPrefix + "Viewer", kPrefix + "Editor", "-", kPrefix + "Open With Other" }));
    PAction *viewer = entry(menu, 0);
    QVERIFY(viewer);
    QCOMPARE(viewer->text(), QString("Viewer"));
    // The whole map is compared, so an additional key would fail as well. The short and the full
    // name are equal here because "Viewer" needs no eliding.
    const QVariantMap expected { { "appUIName", "Viewer" },
                                 { "appUIFullName", "Viewer" },
                                 { "appName", "/usr/bin/viewer" } };
    QCOMPARE(viewer->dataMap(), expected);
    QCOMPARE(entry(menu, 1)->dataMap().value("appName").toString(), QString("editor"));

    QSignalSpy openAs(controller.openAs, &PCommand::triggered);
    QSignalSpy openWith(controller.openWith, &PCommand::triggered);
    PAction *other = entry(menu, 3);
    QVERIFY(other);
    QCOMPARE(other->text(), QString("Open With Other"));
    other->trigger();
    QCOMPARE(openAs.count(), 1);
    // Triggering an application's entry must not fire the open command itself; only the last entry
    // is tied to a command, and that one is PCmdOpenAs.
    viewer->trigger();
    QCOMPARE(openWith.count(), 0);
}

void TestOpenWithMenu::rebuildingReplacesTheEntries()
{
    Controller controller;
    controller.selected = "/pics/a.png";
    skin::KMenu menu(false);
    m_apps->appsByType["image/png"] = { app("Viewer") };
    _updateOpenWithList(&menu, &controller, PCmdOpenFile);
    QPointer<QAction> first = menu.actions().value(0);

    controller.selected = "/pics/b.gif";
    m_apps->appsByType["image/gif"] = { app("Animator") };
    _updateOpenWithList(&menu, &controller, PCmdOpenFile);

    // No event loop runs between the update and this check, so the old entry has to be deleted at
    // once; deleteLater() would leave the pointer set.
    QVERIFY(first.isNull());
    QCOMPARE(objectNames(menu),
             QStringList({ kPrefix + "Animator", "-", kPrefix + "Open With Other" }));
}

void TestOpenWithMenu::skipsApplicationsWithoutNames_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("executable");
    QTest::newRow("no display name") << QString() << "viewer";
    QTest::newRow("no program") << "Viewer" << QString();
}

void TestOpenWithMenu::skipsApplicationsWithoutNames()
{
    QFETCH(QString, displayName);
    QFETCH(QString, executable);
    Controller controller;
    controller.selected = "/pics/a.bmp";
    skin::KMenu menu(false);
    // The nameless entry comes first, so finding "Kept" shows that the loop skips it and carries
    // on instead of stopping.
    m_apps->appsByType["image/bmp"] = { app(displayName, executable), app("Kept") };

    _updateOpenWithList(&menu, &controller, PCmdOpenFile);

    QCOMPARE(objectNames(menu),
             QStringList({ kPrefix + "Kept", "-", kPrefix + "Open With Other" }));
}

void TestOpenWithMenu::longNameIsElidedInTheLabelOnly()
{
    Controller controller;
    controller.selected = "/pics/a.jpg";
    skin::KMenu menu(false);
    const QString longName = QString("Wide Picture Application ").repeated(12).trimmed();
    // Guards the test itself: with a very narrow font the 299 characters could fit, and nothing
    // would be elided.
    QVERIFY(QFontMetrics(menu.font()).horizontalAdvance(longName) > 344);
    m_apps->appsByType["image/jpeg"] = { app(longName) };

    _updateOpenWithList(&menu, &controller, PCmdOpenFile);

    PAction *action = entry(menu, 0);
    QVERIFY(action);
    const QString label = action->text();
    QVERIFY(label != longName);
    // U+2026 is the ellipsis character, so the text is cut at its end and the start of the name
    // stays readable.
    QVERIFY(label.endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(menu.font()).horizontalAdvance(label) <= 344);
    // The shortened text goes to the label and appUIName, while appUIFullName and the object name
    // keep the full one.
    QCOMPARE(action->dataMap().value("appUIName").toString(), label);
    QCOMPARE(action->dataMap().value("appUIFullName").toString(), longName);
    QCOMPARE(action->objectName(), kPrefix + longName);
}

void TestOpenWithMenu::pathWithoutExtensionHasOnlyOpenWithOther_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("no dot") << "/pics/picture";
    // Only the file name's own extension counts: a search for the last dot in the whole path would
    // find "jpg/picture".
    QTest::newRow("dot in a folder only") << "/pics/shots.jpg/picture";
    QTest::newRow("unknown extension") << "/pics/picture.nosuchtype";
}

void TestOpenWithMenu::pathWithoutExtensionHasOnlyOpenWithOther()
{
    QFETCH(QString, path);
    Controller controller;
    controller.selected = path;
    skin::KMenu menu(false);
    // Baits for a lookup with an empty or a generic type: either would put an "Anything" entry
    // into the menu.
    m_apps->appsByType[QString()] = { app("Anything") };
    m_apps->appsByType["application/octet-stream"] = { app("Anything") };

    _updateOpenWithList(&menu, &controller, PCmdOpenFile);

    // The separator is added even when no application stands above it.
    QCOMPARE(objectNames(menu), QStringList({ "-", kPrefix + "Open With Other" }));
    QVERIFY(m_apps->askedTypes.isEmpty());
}

void TestOpenWithMenu::iconComesFromTheEntrysIconFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString iconFile = dir.filePath("viewer.png");
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(iconFile));
    Controller controller;
    controller.selected = "/pics/a.png";
    skin::KMenu menu(false);
    // none.png is never written. An unreadable icon must leave the icon null but keep the entry in
    // the menu.
    m_apps->appsByType["image/png"] = { app("Viewer", "viewer", iconFile),
                                        app("Missing", "missing", dir.filePath("none.png")) };

    _updateOpenWithList(&menu, &controller, PCmdOpenFile);

    QVERIFY(!entry(menu, 0)->icon().isNull());
    QVERIFY(entry(menu, 1)->icon().isNull());
    QCOMPARE(entry(menu, 1)->objectName(), kPrefix + "Missing");
}

QTEST_MAIN(TestOpenWithMenu)
#include "tst_openwithmenu.moc"
