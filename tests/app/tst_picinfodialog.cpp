/*
 * Opens the picture details window the way a user does, by clicking a command button, and checks
 * its text, position, painting and the usage events it causes. Both tests build a World of their
 * own: the test puts paths into the fake host's selection, the button runs command 5 on the
 * controller, and the makeDetailsDialog service builds the window over the bridge. Events flow
 * from the bridge through the usage object into a collector that keeps them as short strings. The
 * style canvas is shared by the tests, and initTestCase must install it before a widget is made.
 */
#include "account/usage/PhotoUsage.h"
#include "actions/info/PicDetails.h"
#include "actions/info/PicRoutine.h"
#include "actions/info/PvDetailsItem.h"
#include "actions/info/PvDetailsTabWidget.h"
#include "actions/info/PvPicInfoWidget.h"
#include "actions/info/PvTabPushButton.h"
#include "app/application/PicInfoBridge.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/suite/KDcInfoC.h"
#include "resources/BuiltinResources.h"
#include "skin/widgets/CommandPushButton.h"
#include "skin/widgets/PvTileToolBarTip.h"
#include "skin/widgets/PvTileToolLabel.h"
#include "tests/app/support/ControlWorld.h"
#include "tests/image/support/PictureFixtures.h"
#include "tests/skin/StyleCanvas.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTest>

namespace {

// Keeps the picture information events as "action tab button".
class PanelEventCollector : public KDcInfoC
{
public:
    // A field that is missing reads as an empty string, and trimming removes the gap it leaves at
    // the end: action "show" with tab "normal" and no button is kept as "show normal". Events with
    // another name are dropped.
    void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields, unsigned,
                          unsigned, int) override
    {
        if (name == QLatin1String("pcview_basic_picinfopanel"))
            events << QStringList { fields.value("action"), fields.value("tab"),
                                    fields.value("button") }
                          .join(QLatin1Char(' '))
                          .trimmed();
    }
    void postAppStartEvent(int, int, const QHash<QString, QString> &) override { }
    void postAppEndEvent(unsigned, int) override { }

    QStringList events;
};

// The tip's text wins over the label's when there is any, so a comparison does not depend on what
// the label itself has room for. Without a tip, or with an empty one, the label's text is used.
QString wholeValue(PvDetailsItem *row)
{
    const PvTileToolBarTip *tip = row->valueLabel()->tip();
    return tip && !tip->text().isEmpty() ? tip->text() : row->valueLabel()->text();
}

} // namespace

class TestPicInfoDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void detailsCommandShowsTheSelectedPicture();
    void pickedPicturesRefillAndCloudFilesHide();

private:
    struct World;
    StyleCanvas *m_canvas = nullptr;
};

void TestPicInfoDialog::initTestCase()
{
    registerBuiltinResources();
    m_canvas = new StyleCanvas;
    PhotoStyleHost::setCurrent(m_canvas);
    // The application takes ownership of a style given to setStyle, so the canvas has to let go of
    // it or it would be deleted twice.
    QApplication::setStyle(m_canvas->style.release());
}

void TestPicInfoDialog::cleanupTestCase()
{
    // Replacing the style deletes the canvas's one while the canvas still exists. The current host
    // is then cleared before the canvas goes, so that it never points at a deleted object.
    QApplication::setStyle(QStringLiteral("Fusion"));
    PhotoStyleHost::setCurrent(nullptr);
    delete m_canvas;
}

// The controller with the real details dialog over the application's bridge, a main window and
// the usage road into a recording collector.
struct TestPicInfoDialog::World
{
    World()
        : control(ControlWorld([this](ControlServices &services) {
            services.makePicture = [this](const QString &path) {
                return createImageWrapper(ImageServices(formats, photoKit), path, true, 0);
            };
            // The bridge does not exist yet while control is being constructed, as it is built
            // from control. This function may therefore dereference it only when it is called
            // later, on the first Details click.
            services.makeDetailsDialog = [this](QWidget *view) {
                const PicInfoServices info { *bridge, *bridge, *bridge, QStringLiteral("en_US") };
                auto *dialog = new PvPicInfoWidget(info, view);
                dialog->initView();
                return dialog;
            };
        }))
        , usage(collector, &control.settings, nullptr, *PhotoStartupContext::instance(), QString())
        , bridge(std::make_unique<PicInfoBridge>(*control.control, control.plugins, usage.events()))
    {
        mainWindow.resize(700, 500);
        mainWindow.move(30, 20);
        control.host.window = &mainWindow;
        detailsButton = new CommandPushButton(QStringLiteral("Details"),
                                              control.control->commandById(5), &mainWindow);
        mainWindow.show();
    }

    // Gives null when the controller has no window yet or holds one of another type, so the tests
    // check the result before using it.
    PvPicInfoWidget *dialog() const
    {
        return qobject_cast<PvPicInfoWidget *>(control.control->detailsDialog());
    }

    // Members are initialised in this order, whatever the constructor's list says. The usage
    // object needs the collector and the settings inside control, and the bridge needs control and
    // the usage events, so moving a member can hand out something not yet constructed.
    ImageFormats formats;
    platform::LinkedPhotoKitLibrary photoKit;
    PanelEventCollector collector;
    ControlWorld control;
    PhotoUsage usage;
    std::unique_ptr<PicInfoBridge> bridge;
    QWidget mainWindow;
    CommandPushButton *detailsButton = nullptr;
    QTemporaryDir folder;
};

void TestPicInfoDialog::detailsCommandShowsTheSelectedPicture()
{
    World world;
    QVERIFY(QTest::qWaitForWindowExposed(&world.mainWindow));
    const QString path = world.folder.filePath(QStringLiteral("beach.jpg"));
    QVERIFY(writeBytes(path, encoded(cornerImage(64, 48), "jpg")));
    // These raw values come back as readable text on the second tab: "1/250" is shown as "1/250
    // s", and flash value 16 as the sentence compared below.
    QVERIFY(
        writeExif(path, { { "Exif.Photo.ExposureTime", "1/250" }, { "Exif.Photo.Flash", "16" } }));
    world.control.host.selection = QStringList { path };

    QTest::mouseClick(world.detailsButton, Qt::LeftButton);
    PvPicInfoWidget *dialog = world.dialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The window opens with its top left corner on that of the main window's inner area, which is
    // why the main window has to be exposed before the click.
    QCOMPARE(dialog->pos(), world.mainWindow.mapToGlobal(QPoint(0, 0)));
    PvDetailsTabWidget *tabs = dialog->tabWidget();
    QCOMPARE(wholeValue(tabs->generalPage()->nameRow()), QStringLiteral("beach.jpg"));
    QCOMPARE(wholeValue(tabs->generalPage()->pixelSizeRow()), QStringLiteral("64 x 48"));
    // Taken before the tab is switched, to prove later that the other page really changes the
    // painting and not just the current widget.
    const QImage routine = dialog->grab().toImage();

    QTest::mouseClick(tabs->moreTab(), Qt::LeftButton);
    QCOMPARE(tabs->pageStack()->currentWidget(), tabs->exifPage());
    // Rows are found by position, so adding or moving a row on this page shifts the indexes 5 and
    // 10.
    QCOMPARE(wholeValue(tabs->exifPage()->rows().at(5)), QStringLiteral("1/250 s"));
    QCOMPARE(wholeValue(tabs->exifPage()->rows().at(10)),
             QStringLiteral("Flash did not fire, compulsory flash mode"));
    const QImage more = dialog->grab().toImage();
    QVERIFY(routine != more);
    // The panel is painted inside the transparent shadow band.
    const QRect panel = dialog->panelRect();
    QCOMPARE(more.pixelColor(panel.center().x(), panel.bottom() - 2), QColor(Qt::white));
    QVERIFY(more.pixelColor(2, 2).alpha() < 255);

    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // The whole list is compared, so an extra, missing or reordered event fails. The close event
    // names the tab that was open at the time, hence "click more close".
    QCOMPARE(world.collector.events,
             QStringList(
                 { "show normal", "show normal", "show more", "click more", "click more close" }));
}

void TestPicInfoDialog::pickedPicturesRefillAndCloudFilesHide()
{
    World world;
    QVERIFY(QTest::qWaitForWindowExposed(&world.mainWindow));
    QStringList paths;
    for (const char *name : { "one.png", "two.png", "three.png" }) {
        paths << world.folder.filePath(QString::fromLatin1(name));
        // The three pictures have the same content and size, which leaves the file name as the
        // value that tells them apart.
        QVERIFY(writePicture(paths.last(), cornerImage(10, 10), "png"));
    }
    world.control.host.selection = QStringList { paths.at(0) };
    QTest::mouseClick(world.detailsButton, Qt::LeftButton);
    PvPicInfoWidget *dialog = world.dialog();
    QVERIFY(dialog);
    // Fetched once and read after each refill. That holds only as long as the controller keeps the
    // same window, which the pointer comparison below confirms.
    PvDetailsItem *name = dialog->tabWidget()->generalPage()->nameRow();
    QCOMPARE(wholeValue(name), QStringLiteral("one.png"));

    // Details again with another picture selected refills the window that is kept.
    world.control.host.selection = QStringList { paths.at(1) };
    QTest::mouseClick(world.detailsButton, Qt::LeftButton);
    QCOMPARE(world.dialog(), dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(wholeValue(name), QStringLiteral("two.png"));

    // A direct refresh changes the visible window without a click or a change of the selection.
    world.control.control->refreshPicInfo(paths.at(2));
    QCOMPARE(wholeValue(name), QStringLiteral("three.png"));
    // This argument is a bare number and not a path to a file, and the window hides instead of
    // showing details for it.
    world.control.control->refreshPicInfo(QStringLiteral("40213"));
    QVERIFY(!dialog->isVisible());
    // A hidden window is not refilled.
    world.control.control->refreshPicInfo(paths.at(0));
    // The old name is still there, so hiding does not clear the rows and the last refresh changed
    // nothing.
    QCOMPARE(wholeValue(name), QStringLiteral("three.png"));
}

QTEST_MAIN(TestPicInfoDialog)
#include "tst_picinfodialog.moc"
