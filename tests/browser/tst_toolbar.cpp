/*
 * Puts a PvToolBarWidget among fake neighbours and checks what it shows, signals and reports. A
 * ToolbarWorld builds the bar from its services, a host and a picture list; the tests then set a
 * source kind, a width or a selection, or click a control. Results are read from three places: the
 * widgets, the bar's signals, and the clicks that the fake host records as a page and a button.
 * Skin and saved scale must be set before the bar is built, and the bar has to be shown before it
 * is clicked.
 */
#include "actions/filter/PvComboBoxButton.h"
#include "actions/filter/PvComboxItemButton.h"
#include "actions/filter/PvComboxList.h"
#include "actions/filter/PvFilterWidget.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "skin/widgets/PvLineLabel.h"
#include "support/ToolbarFakes.h"
#include "tests/actions/support/FilterFakes.h"
#include "tests/support/FakeSettingsStore.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTest>
#include <memory>

namespace {

// One toolbar over fake neighbours; the window stands for the main window.
struct ToolbarWorld
{
    // Skin and scale are set before the toolbar is made, because the tests look at its icons and
    // checked button straight after construction.
    explicit ToolbarWorld(int scale = 0, bool dark = false)
    {
        skin.dark = dark;
        settings.setScale(scale);
        host.window = &window;
        window.resize(1000, 700);
        toolbar = std::make_unique<PvToolBarWidget>(services, host, pictures, formats, nullptr);
    }
    // The toolbar goes first, while the host, services and window it was given still exist. Being
    // declared last, it would go first by member order too.
    ~ToolbarWorld() { toolbar.reset(); }

    // Shows all local pictures on a bar wide enough for every control.
    void showAllPictures()
    {
        // The kind is set on both sides, on the host and on the toolbar, so that the two agree.
        host.kind = 0;
        toolbar->setSourceKind(0, QString());
        toolbar->resize(toolbar->wideThreshold() + 40, toolbar->height());
        toolbar->show();
        QVERIFY(QTest::qWaitForWindowExposed(toolbar.get()));
    }
    // Picks an item the way a user does: one click opens the list, a second one hits the item. The
    // bar must be shown already. Box 0 is the backup filter, 1 the classes and 2 the time.
    void choose(int which, int item)
    {
        PvComboBoxButton *box = toolbar->filterBox(which);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->list()->isVisible());
        QTest::mouseClick(box->list()->items().at(item), Qt::LeftButton);
    }
    // isHidden() tells whether the widget itself was hidden, while isVisible() would also be false
    // whenever a parent is not on screen.
    static bool shown(const QWidget *widget) { return !widget->isHidden(); }

    FixedPanelSkin skin;
    RecordingPanelEvents events;
    ListedFolderChooser folders;
    // Members are built in the order they are declared: settings needs the store, and services
    // needs the four objects it refers to, so these must stay above it.
    platform::FakeSettingsStore store;
    PSettings settings { store };
    ToolbarServices services { skin, events, folders, settings };
    FakeToolbarHost host;
    RecordingPictureList pictures;
    ImageFormats formats;
    QWidget window;
    std::unique_ptr<PvToolBarWidget> toolbar;
};

} // namespace

class TestToolbar : public QObject
{
    Q_OBJECT

private slots:
    // The tests compare fixed pixel numbers, so the scale of the screen must not enter into them.
    void initTestCase() { setDpiScaleFactorOverride(1.0); }

    // "pictures" is the total that the host gives, and "reports" the buttons recorded for one
    // change of the count.
    void selectAllRule_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QStringList>("reports");
        const QString tip = QStringLiteral("click select all");
        QTest::newRow("1 of 10") << 1 << 10 << int(Qt::PartiallyChecked) << tip
                                 << QStringList { "select_0" };
        QTest::newRow("10 of 10") << 10 << 10 << int(Qt::Checked) << QString()
                                  << QStringList { "select_2" };
        // This row and the next enclose the limit: 499 of 600 is still partial, while from 500 on
        // the box counts as checked although 100 pictures are left out. The partial rows also
        // differ in their report, select_0 for 1 and select_1 for 499.
        QTest::newRow("499 of 600")
            << 499 << 600 << int(Qt::PartiallyChecked) << tip << QStringList { "select_1" };
        QTest::newRow("500 of 600")
            << 500 << 600 << int(Qt::Checked) << QString() << QStringList { "select_2" };
        QTest::newRow("none") << 0 << 10 << int(Qt::Unchecked) << QString() << QStringList();
        // With a total of -1 there is nothing to fall short of, so 3 chosen pictures show as
        // checked.
        QTest::newRow("no picture page")
            << 3 << -1 << int(Qt::Checked) << QString() << QStringList { "select_2" };
    }
    void selectAllRule()
    {
        QFETCH(int, count);
        QFETCH(int, pictures);
        QFETCH(int, state);
        QFETCH(QString, toolTip);
        QFETCH(QStringList, reports);
        ToolbarWorld world;
        world.host.pictures = pictures;
        // A stale tooltip from a partial state must not stay behind.
        world.toolbar->setCheckedCount(1);
        // Drops the report of the call above, so that only the next one is compared. In the row "1
        // of 10" both calls pass the same count, and the second must report all the same.
        world.host.clicks.clear();
        QSignalSpy checkedAll(world.toolbar.get(), &PvToolBarWidget::checkedAll);

        world.toolbar->setCheckedCount(count);
        PvCheckBox *box = world.toolbar->selectAllBox();
        QCOMPARE(int(box->checkState()), state);
        QCOMPARE(box->toolTip(), toolTip);
        QCOMPARE(world.host.buttons(), reports);
        QCOMPARE(world.toolbar->isAllChecked(), state == Qt::Checked);
        // Setting the count from code only updates the box; the request to select all is kept for
        // clicks.
        QCOMPARE(checkedAll.count(), 0);

        // The view's selection stands behind a refresh of the box.
        world.host.clicks.clear();
        // The refresh takes no count and has to find it in the host's selection, so that is filled
        // with as many paths as the row asks for. State and report must come out as they did for
        // the direct call.
        world.host.selection.clear();
        for (int i = 0; i < count; ++i)
            world.host.selection.append(QStringLiteral("/p%1.jpg").arg(i));
        world.toolbar->updateSelectState(true);
        QCOMPARE(int(box->checkState()), state);
        QCOMPARE(world.host.buttons(), reports);
    }

    void clickingTheBoxAsksForAll()
    {
        ToolbarWorld world;
        world.host.pictures = 10;
        world.toolbar->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.toolbar.get()));
        QSignalSpy checkedAll(world.toolbar.get(), &PvToolBarWidget::checkedAll);
        PvCheckBox *box = world.toolbar->selectAllBox();
        // Aims near the left end of the box; without a point mouseClick would hit its middle.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCOMPARE(checkedAll.count(), 1);
        QCOMPARE(checkedAll.at(0).at(0).toBool(), true);
        // Nothing here carries out the request to select all, so the test does the view's part.
        // With 10 of 10 the box is checked, and the next click asks for the opposite.
        world.toolbar->setCheckedCount(10);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCOMPARE(checkedAll.count(), 2);
        QCOMPARE(checkedAll.at(1).at(0).toBool(), false);
    }

    void filterReports_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("report");
        // The time filter reports its items the other way round, item 0 as time_1 and item 1 as
        // time_0. The other two boxes report the item number as it is.
        QTest::newRow("all time") << 2 << 0 << "time_1";
        QTest::newRow("recent used") << 2 << 1 << "time_0";
        QTest::newRow("has backup") << 0 << 2 << "backup_2";
        QTest::newRow("designpic") << 1 << 6 << "classify_6";
    }
    void filterReports()
    {
        QFETCH(int, which);
        QFETCH(int, item);
        QFETCH(QString, report);
        ToolbarWorld world;
        world.showAllPictures();
        QSignalSpy changed(world.toolbar.get(), &PvToolBarWidget::filterStatusChanged);
        world.choose(which, item);
        // In the row "recent used" the chosen item is already the current one, and the choice
        // still counts as one change and one report.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), item);
        QCOMPARE(world.toolbar->filterIndex(which), item);
        QCOMPARE(world.host.clicks.size(), 1);
        QCOMPARE(world.host.clicks.at(0).first, QStringLiteral("whole"));
        QCOMPARE(world.host.clicks.at(0).second, report);
    }

    void filterIndexOfOtherNumbers()
    {
        ToolbarWorld world;
        QCOMPARE(world.toolbar->filterIndex(0), 0);
        // The time filter starts on item 1, unlike the backup filter at 0.
        QCOMPARE(world.toolbar->filterIndex(2), 1);
        // Only 0 to 2 name a box; a number outside that range gives 0.
        QCOMPARE(world.toolbar->filterIndex(3), 0);
        QCOMPARE(world.toolbar->filterIndex(-1), 0);
    }

    void resetTimeFilterIsSilent()
    {
        ToolbarWorld world;
        world.showAllPictures();
        QSignalSpy changed(world.toolbar.get(), &PvToolBarWidget::filterStatusChanged);
        QCOMPARE(world.toolbar->filterBox(2)->shownText(), QStringLiteral("recent used"));
        // Moves both the index and the shown text to item 0, yet gives neither the signal nor the
        // report that a choice from the list gives.
        world.toolbar->resetTimeFilter();
        QCOMPARE(world.toolbar->filterIndex(2), 0);
        QCOMPARE(world.toolbar->filterBox(2)->shownText(), QStringLiteral("all time"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(world.host.clicks.isEmpty());
    }

    // The rows follow three rules. The filters show for kind 0 only; the sizes show for the other
    // kinds at any width and for kind 0 when the bar is wide; the settings need kind 0, a wide bar
    // and time item 0 all at once.
    void widthMatrix_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("time");
        QTest::addColumn<bool>("filters");
        QTest::addColumn<bool>("sizes");
        QTest::addColumn<bool>("setting");
        QTest::newRow("all, narrow") << 0 << false << 0 << true << false << false;
        QTest::newRow("all, wide, all time") << 0 << true << 0 << true << true << true;
        QTest::newRow("all, wide, recent") << 0 << true << 1 << true << true << false;
        QTest::newRow("folder, narrow") << 101 << false << 0 << false << true << false;
        QTest::newRow("cloud, wide") << 2 << true << 0 << false << true << false;
        QTest::newRow("album, narrow") << 5 << false << 0 << false << true << false;
    }
    void widthMatrix()
    {
        QFETCH(int, kind);
        QFETCH(bool, wide);
        QFETCH(int, time);
        QFETCH(bool, filters);
        QFETCH(bool, sizes);
        QFETCH(bool, setting);
        ToolbarWorld world;
        PvToolBarWidget *bar = world.toolbar.get();
        bar->filterBox(2)->setCurrentIndex(time);
        world.host.kind = kind;
        bar->setSourceKind(kind, QStringLiteral("Holiday"));
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        // Tests the edge itself: a bar exactly as wide as the threshold is wide, and one pixel
        // less makes it narrow.
        bar->resize(bar->wideThreshold() + (wide ? 0 : -1), bar->height());
        // The window system may apply a new size late, so the checks below wait until the bar
        // really has it.
        QTRY_COMPARE(bar->width(), bar->wideThreshold() + (wide ? 0 : -1));

        // The first separator comes and goes with the filters, the second one with the settings
        // button.
        QCOMPARE(ToolbarWorld::shown(bar->firstSeparator()), filters);
        for (int which = 0; which < 3; ++which)
            QCOMPARE(ToolbarWorld::shown(bar->filterBox(which)), filters);
        for (int mode = 0; mode < 3; ++mode)
            QCOMPARE(ToolbarWorld::shown(bar->thumbnailButton(mode)), sizes);
        QCOMPARE(ToolbarWorld::shown(bar->settingButton()), setting);
        QCOMPARE(ToolbarWorld::shown(bar->secondSeparator()), setting);
    }

    void wideningShowsTheSizes()
    {
        ToolbarWorld world;
        PvToolBarWidget *bar = world.toolbar.get();
        // The settings button shows for time item 0 only, and the bar starts on item 1.
        bar->filterBox(2)->setCurrentIndex(0);
        world.host.kind = 0;
        bar->setSourceKind(0, QString());
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        bar->resize(bar->wideThreshold() - 50, bar->height());
        // The change of layout follows the resize event, which may arrive late, so this is retried
        // rather than checked once.
        QTRY_VERIFY(bar->thumbnailButton(0)->isHidden());
        bar->resize(bar->wideThreshold() + 50, bar->height());
        QTRY_VERIFY(!bar->thumbnailButton(0)->isHidden());
        QVERIFY(!bar->settingButton()->isHidden());
        // The settings sit at the right end, just before the sizes.
        QTRY_VERIFY(bar->settingButton()->geometry().right() < bar->thumbnailButton(2)->x());
        // Together with the check above this places the button between the last filter and the
        // sizes.
        QVERIFY(bar->settingButton()->x() > bar->filterBox(2)->geometry().right());
    }

    void savedScale_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("checkedMode");
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("0") << 0 << 0;
        // Stored values outside 0 to 2 fall back to mode 0.
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("-1") << -1 << 0;
    }
    void savedScale()
    {
        QFETCH(int, scale);
        QFETCH(int, checkedMode);
        ToolbarWorld world(scale);
        // The icon numbers run against the modes: mode 0 uses view_2 and mode 2 uses view_0. Only
        // the checked button gets the highlight suffix.
        const char *names[] = { "lumigrid/view_2", "lumigrid/view_1", "lumigrid/view_0" };
        for (int mode = 0; mode < 3; ++mode) {
            KSvgPushButton *button = world.toolbar->thumbnailButton(mode);
            QCOMPARE(button->isChecked(), mode == checkedMode);
            const QString expected = QString::fromLatin1(names[mode])
                + (mode == checkedMode ? QStringLiteral("_highlight") : QString());
            QCOMPARE(button->iconName(), expected);
        }
    }

    void choosingASizeWritesItFirst()
    {
        ToolbarWorld world;
        world.toolbar->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.toolbar.get()));
        // Reads the setting at the moment the signal arrives. If the toolbar wrote it after the
        // signal, the list would hold the old 0, and a listener laying itself out from the
        // settings would use the old size.
        QList<int> storedAtSignal;
        QObject::connect(world.toolbar.get(), &PvToolBarWidget::scaledChanged,
                         [&](int) { storedAtSignal.append(world.settings.scale()); });
        QSignalSpy scaled(world.toolbar.get(), &PvToolBarWidget::scaledChanged);
        QTest::mouseClick(world.toolbar->thumbnailButton(1), Qt::LeftButton);
        QCOMPARE(scaled.count(), 1);
        QCOMPARE(scaled.at(0).at(0).toInt(), 1);
        QCOMPARE(storedAtSignal, QList<int> { 1 });
        QCOMPARE(world.host.buttons(), QStringList { "size_1" });
        QVERIFY(world.toolbar->thumbnailButton(1)->isChecked());
        QVERIFY(!world.toolbar->thumbnailButton(0)->isChecked());
        QCOMPARE(world.toolbar->thumbnailButton(1)->iconName(),
                 QStringLiteral("lumigrid/view_1_highlight"));
        // The button that loses the choice must also drop its highlight.
        QCOMPARE(world.toolbar->thumbnailButton(0)->iconName(), QStringLiteral("lumigrid/view_2"));
    }

    void darkSkinHighlights()
    {
        // Scale 2 checks mode 2, so the dark highlight starts on view_0. The unchecked buttons use
        // the same icons as in the light skin.
        ToolbarWorld world(2, true);
        QCOMPARE(world.toolbar->thumbnailButton(2)->iconName(),
                 QStringLiteral("lumigrid/view_0_highlight_dark"));
        QCOMPARE(world.toolbar->thumbnailButton(1)->iconName(), QStringLiteral("lumigrid/view_1"));
        QCOMPARE(world.toolbar->thumbnailButton(0)->iconName(), QStringLiteral("lumigrid/view_2"));
        world.toolbar->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.toolbar.get()));
        // A click must move the highlight in its dark form too, not just the one set at
        // construction.
        QTest::mouseClick(world.toolbar->thumbnailButton(0), Qt::LeftButton);
        QCOMPARE(world.toolbar->thumbnailButton(0)->iconName(),
                 QStringLiteral("lumigrid/view_2_highlight_dark"));
        QCOMPARE(world.toolbar->thumbnailButton(2)->iconName(), QStringLiteral("lumigrid/view_0"));
        // Compares the text of the style sheet, so the spaces after the commas count.
        QVERIFY(world.toolbar->albumLabel()->styleSheet().contains("245, 249, 255"));
    }

    // The dark highlights are our own pictures: they exist and draw in a light blue.
    void darkHighlightPicturesDraw_data()
    {
        QTest::addColumn<QString>("name");
        for (int n = 0; n < 3; ++n) {
            const QString name = QStringLiteral("view_%1_highlight_dark").arg(n);
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void darkHighlightPicturesDraw()
    {
        QFETCH(QString, name);
        QFile file(QStringLiteral(":/1x/lumigrid/%1.svg").arg(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QSvgRenderer renderer(file.readAll());
        QVERIFY(renderer.isValid());
        // The renderer fills the whole image with the picture, so the point checked below is an
        // eighth of the way in from the top left corner.
        QImage image(32, 32, QImage::Format_ARGB32);
        // A new QImage has undefined pixels. Starting from transparent, an alpha of 255 proves
        // that the icon itself painted the point.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // The painter has to let go of the image before its pixels are read.
        painter.end();
        // The top-left square of every grid icon covers (4, 4).
        const QColor drawn = image.pixelColor(4, 4);
        QCOMPARE(drawn.alpha(), 255);
        QVERIFY2(drawn.blue() > drawn.red() && drawn.blue() > 200, qPrintable(drawn.name()));
    }

    void albumPage()
    {
        ToolbarWorld world;
        PvToolBarWidget *bar = world.toolbar.get();
        bar->setSourceKind(5, QStringLiteral("Holiday"));
        QLabel *label = bar->albumLabel();
        // Page 1 carries the album name and page 0 the select all box; kind 101 further down
        // switches back to page 0.
        QCOMPARE(bar->viewStack()->currentIndex(), 1);
        QCOMPARE(label->text(), QStringLiteral("Holiday"));
        QCOMPARE(label->font().pixelSize(), 14);
        QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance("Holiday"));
        // The stack is always 28 pixels wider than the label, so a label of 60 gives 88. The
        // longer name below must widen both together.
        QCOMPARE(bar->viewStack()->width(), label->width() + 28);
        const int shortWidth = bar->viewStack()->width();

        bar->setAlbumName(QStringLiteral("Holiday at the sea in summer"));
        QVERIFY(bar->viewStack()->width() > shortWidth);
        QCOMPARE(bar->viewStack()->width(), label->width() + 28);

        bar->setSourceKind(101, QString());
        QCOMPARE(bar->viewStack()->currentIndex(), 0);
        // The stack takes the width of the page it shows, so leaving the album gives up the room
        // its name needed.
        QCOMPARE(bar->viewStack()->width(), bar->selectAllBox()->width());
        // A renamed album that is not shown leaves the page's width alone.
        bar->setAlbumName(QStringLiteral("Another much longer album name"));
        QCOMPARE(bar->viewStack()->width(), bar->selectAllBox()->width());
    }

    void renameButtonAsksTheView()
    {
        ToolbarWorld world;
        world.toolbar->setSourceKind(5, QStringLiteral("Holiday"));
        world.toolbar->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.toolbar.get()));
        QSignalSpy rename(world.toolbar.get(), &PvToolBarWidget::renameAlbumClicked);
        // The toolbar only passes the wish on by its signal; the click needs the bar on screen.
        QTest::mouseClick(world.toolbar->renameButton(), Qt::LeftButton);
        QCOMPARE(rename.count(), 1);
    }

    void settingsOpenTheFilterDialogOnce()
    {
        ToolbarWorld world;
        // The filter starts on "recent used", where the settings button stays hidden, so it is
        // moved to item 0 first.
        world.toolbar->resetTimeFilter();
        // This window becomes the dialog's parent, so it is shown before the dialog is asked
        // whether it is visible.
        world.window.show();
        world.showAllPictures();
        KSvgPushButton *setting = world.toolbar->settingButton();
        QVERIFY(!setting->isHidden());
        // The dialog is made by the first click and not along with the toolbar.
        QVERIFY(!world.toolbar->filterDialog());
        QTest::mouseClick(setting, Qt::LeftButton);
        // A QPointer turns null when its object is deleted, which the last check relies on.
        QPointer<PvFilterWidget> dialog = world.toolbar->filterDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), &world.window);
        // Hidden but not deleted: the second click must bring back this same dialog instead of
        // making another.
        dialog->hide();
        QTest::mouseClick(setting, Qt::LeftButton);
        QCOMPARE(world.toolbar->filterDialog(), dialog.data());
        QVERIFY(dialog->isVisible());
        const QPair<QString, QString> filter { "whole", "filter" };
        // Each click on the button is reported, also the one that only shows the dialog again.
        QCOMPARE(world.host.clicks, (QList<QPair<QString, QString>> { filter, filter }));
        // The dialog lists through the middle pane, so it goes with the toolbar.
        world.toolbar.reset();
        // The window that is the dialog's parent still exists here, so the toolbar has to delete
        // the dialog itself. It must do so at once, as no event loop runs in between.
        QVERIFY(!dialog);
    }
};

// Widgets need an application object, which the main() made by this macro creates before the tests
// run.
QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
