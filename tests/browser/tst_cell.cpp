/*
 * Drives one grid cell with synthetic mouse events and checks its selection state, signals, badge
 * and painted pixels. A case builds its own CellWorld, so selections, recorded drags and tips do
 * not carry over; the scale factor and the 88-pixel cell size are set once in initTestCase, and
 * the click points and sampled pixels depend on them. Cases that judge icons also put a
 * SkinnedCase in front of the CellWorld, which swaps the application-wide style for their
 * duration.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/pictures/PictureEntry.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "resources/BuiltinResources.h"
#include "skin/style/PhotoStyle.h"
#include "skin/widgets/KSvgPushButton.h"
#include "support/GridFakes.h"
#include "tests/skin/support/PlainStyleHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// One 88-pixel cell over a real file, with a thumbnail shown; the host's selection is whatever
// the test says.
struct CellWorld
{
    CellWorld()
    {
        host.cloud = &cloud;
        // The callback reads `selected` when it is called, so a case can fill the list after the
        // cell has been built.
        host.selection = [this] { return selected; };
        path = dir.filePath("a.jpg");
        // At 64 pixels the picture is smaller than the 88-pixel cell: centred, it leaves (88 - 64)
        // / 2 = 12 pixels free on either side, which paintsThumbnailAndSelectionRing relies on.
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(path, "JPEG");
        cell = std::make_unique<PvFilesListWidget>(host, path, nullptr, false);
        cell->show();
        // The cell gets the image from memory, not the lossy JPEG read back, so its red stays
        // exact and can be compared for equality.
        auto image = QSharedPointer<QImage>::create(picture);
        cell->setThumbnail(image, QSize(64, 64), false);
    }

    // Members are destroyed in reverse order: the cell goes first, then the host that points to
    // the cloud, and the folder with the file last. Keep the cell at the end.
    QTemporaryDir dir;
    RecordingCloud cloud;
    FakeGridHost host;
    QStringList selected;
    QString path;
    std::unique_ptr<PvFilesListWidget> cell;
};

// The application style over the built-in icons, for one case; the plain style again afterwards,
// before the loader goes.
struct SkinnedCase
{
    SkinnedCase()
    {
        registerBuiltinResources();
        // The host is current just while the style is built and installed, so no global pointer to
        // this short-lived member stays behind. QApplication takes ownership of the style.
        PhotoStyleHost::setCurrent(&host);
        QApplication::setStyle(new PhotoStyle);
        PhotoStyleHost::setCurrent(nullptr);
    }
    // A destructor's body runs before the members go, so the PhotoStyle is replaced and deleted
    // while `host` still exists.
    ~SkinnedCase() { QApplication::setStyle(QStringLiteral("fusion")); }

    PlainStyleHost host;
};

// The selection colour (44, 113, 250) passes all three limits; white fails on red and green, black
// on blue.
bool isAccentBlue(const QColor &colour)
{
    return colour.blue() > 200 && colour.red() < 120 && colour.green() < 160;
}

} // namespace

class TestCell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void clicksSelectOrReport_data()
    {
        // `selectedAfter` also gives the expected number of checkBoxClicked signals: a click
        // either toggles the cell or is reported to the owner, not both. The point (80, 10) lies
        // in the top right corner of the 88-pixel cell, (40, 40) on the picture.
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("selectedAfter");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("shift");
        QTest::newRow("ctrl toggles")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(40, 40) << true << 0 << false;
        QTest::newRow("check-box corner toggles")
            << Qt::KeyboardModifiers(Qt::NoModifier) << QPoint(80, 10) << true << 0 << false;
        QTest::newRow("shift reports a range")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(40, 40) << false << 1 << true;
        QTest::newRow("plain click reports")
            << Qt::KeyboardModifiers(Qt::NoModifier) << QPoint(40, 40) << false << 1 << false;
    }

    void clicksSelectOrReport()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPoint, at);
        QFETCH(bool, selectedAfter);
        QFETCH(int, clicks);
        QFETCH(bool, shift);
        CellWorld world;
        QSignalSpy clicked(world.cell.get(), &PvFilesListWidget::sigClicked);
        QSignalSpy checked(world.cell.get(), &PvFilesListWidget::checkBoxClicked);
        QTest::mouseClick(world.cell.get(), Qt::LeftButton, modifiers, at);
        QCOMPARE(world.cell->isSelected(), selectedAfter);
        QCOMPARE(clicked.count(), clicks);
        // The first emission is read just when one is expected, as an empty spy has no element 0.
        // Path and shift flag are compared together.
        if (clicks)
            QCOMPARE(clicked.at(0), (QList<QVariant> { world.path, shift }));
        QCOMPARE(checked.count(), selectedAfter ? 1 : 0);
    }

    // A selected cell's box must look checked: the state picks the icon's selected look.
    void checkedBoxLooksChecked()
    {
        // Declared before the world so that the cell is destroyed first, while the skinned style
        // is still installed.
        SkinnedCase style;
        CellWorld world;
        auto *box = world.cell->findChild<QCheckBox *>();
        QVERIFY(box);
        QTest::mouseClick(world.cell.get(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
        QVERIFY(world.cell->isSelected());
        QTRY_VERIFY(box->isVisible());
        const QImage checked = box->grab().toImage();
        const QPoint middle = checked.rect().center();
        QVERIFY2(isAccentBlue(checked.pixelColor(middle)),
                 qPrintable(checked.pixelColor(middle).name()));

        // The second click unchecks the cell, and the same pixel must lose its blue; this rules
        // out an icon that is blue in both states.
        QTest::mouseClick(world.cell.get(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
        QVERIFY(!world.cell->isSelected());
        const QImage unchecked = box->grab().toImage();
        QVERIFY(!isAccentBlue(unchecked.pixelColor(middle)));
    }

    // The round badge must show its state's icon, not only its dark disc.
    void badgeShowsTheIconOfItsState_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("not uploaded") << 0;
        QTest::newRow("uploading") << 1;
        QTest::newRow("uploaded") << 2;
        QTest::newRow("upload failed") << 3;
    }

    void badgeShowsTheIconOfItsState()
    {
        QFETCH(int, state);
        SkinnedCase style;
        CellWorld world;
        world.cell->setCloudState(state);
        // Selecting the cell brings the badge out for state 0 too, which badgeFollowsTaskStates
        // expects to be hidden on an unselected cell.
        world.cell->setSelected(true);
        KSvgPushButton *badge = nullptr;
        for (KSvgPushButton *button : world.cell->findChildren<KSvgPushButton *>()) {
            if (button->property("qtspyName").toString() == "PvFilesListWidget_CloudStatusBtn")
                badge = button;
        }
        QVERIFY(badge);
        QTRY_VERIFY(badge->isVisible());
        const QImage look = badge->grab().toImage();
        // The second picture is of the same badge without an icon, so a difference between the two
        // comes from the icon and not from the disc.
        badge->setIconName(QString());
        QVERIFY(badge->grab().toImage() != look);
    }

    void dragStartsBeyondFivePixels()
    {
        CellWorld world;
        QTest::mousePress(world.cell.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Five pixels along both axes is no drag yet, although the straight distance is about 7.
        // The next move, 6 pixels along x and 0 along y, is one: the limit counts per axis and
        // must be exceeded.
        QMouseEvent small(QEvent::MouseMove, QPointF(25, 25), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(world.cell.get(), &small);
        QVERIFY(world.host.drags.isEmpty());
        QMouseEvent far(QEvent::MouseMove, QPointF(26, 20), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(world.cell.get(), &far);
        // The drag is recorded once, with the position of the move that crossed the limit and not
        // that of the press.
        QCOMPARE(world.host.drags, QList<QPoint> { QPoint(26, 20) });
    }

    void fiveHundredAndFirstSelectionIsRefused()
    {
        CellWorld world;
        for (int i = 0; i < 500; ++i)
            world.selected.append(QStringLiteral("/p%1.jpg").arg(i));
        QSignalSpy checked(world.cell.get(), &PvFilesListWidget::checkBoxClicked);
        QTest::mouseClick(world.cell.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        QVERIFY(!world.cell->isSelected());
        QCOMPARE(checked.count(), 0);
        QCOMPARE(world.host.tips, QStringList { "Up to 500 pictures can be selected" });
        // A picture already among the 500 can still be checked.
        world.selected.last() = world.path;
        // The list still holds 500 entries; just its last path was exchanged for this cell's. The
        // refusal therefore depends on membership as well as on the count.
        QTest::mouseClick(world.cell.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        QVERIFY(world.cell->isSelected());
    }

    void badgeFollowsTaskStates_data()
    {
        // The states of a row are applied in order and the badge is read after the last: 4 then 7
        // ends at badge 2, 9 then 6 at badge 0. A code the cell does not know, 42, leaves badge 0.
        QTest::addColumn<QList<int>>("uploadStates");
        QTest::addColumn<int>("badge");
        QTest::addColumn<bool>("shownWithoutHover");
        QTest::newRow("uploading") << QList<int> { 2 } << 1 << true;
        QTest::newRow("uploaded") << QList<int> { 4, 7 } << 2 << true;
        QTest::newRow("failed") << QList<int> { 5 } << 3 << true;
        QTest::newRow("cancelled after failing") << QList<int> { 9, 6 } << 0 << false;
        QTest::newRow("unknown state") << QList<int> { 42 } << 0 << false;
    }

    void badgeFollowsTaskStates()
    {
        QFETCH(QList<int>, uploadStates);
        QFETCH(int, badge);
        QFETCH(bool, shownWithoutHover);
        CellWorld world;
        world.cell->setUploaded(false);
        for (int state : uploadStates)
            world.cell->updateUploadTaskState(QStringLiteral("u1"), world.path, state);
        // The same task id with another picture's path must not touch this cell; taken as its own,
        // the 7 that ends the "uploaded" row would spoil the rows that expect another badge.
        world.cell->updateUploadTaskState(QStringLiteral("u1"), QStringLiteral("/other.jpg"), 7);
        QCOMPARE(world.cell->badgeState(), badge);
        auto *badgeButton = world.cell->findChild<QPushButton *>();
        // isHidden tells whether the button itself was hidden, whatever its parents' visibility,
        // so no hover or event processing is needed.
        QCOMPARE(!badgeButton->isHidden(), shownWithoutHover);
    }

    void sameImageTwiceChangesNothing()
    {
        CellWorld world;
        world.cell->setSelected(true);
        // The spy is attached after setSelected, so it counts just what the two setThumbnail calls
        // emit.
        QSignalSpy checked(world.cell.get(), &PvFilesListWidget::checkBoxClicked);
        auto image = QSharedPointer<QImage>::create(32, 32, QImage::Format_RGB32);
        image->fill(Qt::blue);
        world.cell->setThumbnail(image, QSize(32, 32), true);
        world.cell->setThumbnail(image, QSize(32, 32), true);
        QCOMPARE(checked.count(), 0);
    }

    void paintsThumbnailAndSelectionRing()
    {
        CellWorld world;
        QImage shot = world.cell->grab().toImage();
        QCOMPARE(shot.pixelColor(44, 44), QColor(Qt::red));
        // A small picture is not blown up: the cell's edge area stays clear of it.
        QVERIFY(shot.pixelColor(8, 44) != QColor(Qt::red));
        QTest::mouseClick(world.cell.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        shot = world.cell->grab().toImage();
        // The ring in the selection colour on the cell's edge.
        QCOMPARE(shot.pixelColor(1, 44).rgb(), QColor(44, 113, 250).rgb());
    }

    void vanishedFileIsReportedOnPress()
    {
        CellWorld world;
        QFile::remove(world.path);
        QSignalSpy opened(world.cell.get(), &PvFilesListWidget::sigDoubleClicked);
        // A press without a release is enough: the cell reports the missing file through
        // sigDoubleClicked at once.
        QTest::mousePress(world.cell.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QCOMPARE(opened.count(), 1);
    }
};

QTEST_MAIN(TestCell)
#include "tst_cell.moc"
