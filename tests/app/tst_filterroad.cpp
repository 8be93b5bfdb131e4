/*
 * Drives the picture filter through the main window with mouse clicks and judges the result by
 * what the grid lists and paints. Setup writes the settings and four single-coloured pictures into
 * the home folder before the window is started. The test then lists them all, unchecks PNG in the
 * filter dialog and waits for the grid to list again. Both waits poll the same grid condition, and
 * the picture table supplies the names and colours for the final comparison.
 */
#include "actions/filter/PictureFilterType.h"
#include "actions/filter/PvFilterFormatWidget.h"
#include "actions/filter/PvFilterLabel.h"
#include "actions/filter/PvFilterList.h"
#include "actions/filter/PvFilterPageWidget.h"
#include "actions/filter/PvFilterWidget.h"
#include "app/application/PvMultiApplication.h"
#include "app/window/PMultiWindow.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/BrowserSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"
#include "tests/support/WalkingSearch.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

struct Picture
{
    const char *name;
    QColor colour;
};

// The order matters: the two JPEG files come first, so after PNG is filtered out entries 0 and 1
// of the grid are compared with rows 0 and 1 here.
const Picture kPictures[] = {
    { "a.jpg", Qt::red }, { "b.jpg", Qt::green }, { "c.png", Qt::blue }, { "d.png", Qt::yellow }
};

// JPEG is lossy, so each channel may be off by up to 23. Red read back as (254, 0, 0) still
// matches, while blue against red differs by 255 in two channels.
bool near(const QColor &seen, const QColor &wanted)
{
    return qAbs(seen.red() - wanted.red()) < 24 && qAbs(seen.green() - wanted.green()) < 24
        && qAbs(seen.blue() - wanted.blue()) < 24;
}

// Polled until the grid has settled. The count is checked as well as the finished flag, because a
// finished listing may still be the previous one.
bool listed(PvMultiPhotoArea *grid, int count)
{
    if (!grid->isListingFinished() || grid->entryCount() != count)
        return false;
    // Only visible cells must have loaded their picture; a hidden one doesn't hold up the wait.
    for (PvFilesListWidget *cell : grid->cells())
        if (cell->isVisible() && !cell->isLoaded())
            return false;
    return true;
}

} // namespace

// The picture filter in the real main window: all pictures of the home folder are listed (the
// staged search add-on walks it), the
// toolbar's settings button opens the filter dialog, and unchecking a format lists them again
// without it.
class TestFilterRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
        setDpiScaleFactorOverride(1.0);
        QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR));
        // Writes the value to disk now rather than when the object goes away, so that a reader
        // with its own settings object can find it.
        ini.sync();
        writeWalkingSearchSettings();
        const QString folder = QDir::home().filePath(QStringLiteral("Pictures"));
        QVERIFY(QDir().mkpath(folder));
        for (const Picture &picture : kPictures) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(picture.colour);
            const QString path = QDir(folder).filePath(QString::fromLatin1(picture.name));
            // With no format given, Qt picks the encoder from the file's suffix, so the .png names
            // hold real PNG data and the .jpg names real JPEG data.
            QVERIFY(image.save(path, nullptr, 95));
        }
    }

    void uncheckingAFormatListsWithoutIt()
    {
        PvMultiPhotoView *view = startPhotoView(QSize(1400, 900));
        QVERIFY(view);
        PMultiWindow *window = application()->multiWindow();
        PvToolBarWidget *toolbar = view->middleWidget()->toolbar();
        QVERIFY(toolbar);
        PvMultiPhotoArea *grid = view->middleWidget()->grid();

        PvSubLabelTitle *all = view->sourcePane()->title(ListAll);
        QVERIFY(all);
        QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
        // All four pictures have to be listed first; otherwise the later count of two would not
        // show that the filter took anything away.
        QVERIFY(QTest::qWaitFor([&] { return listed(grid, 4); }, kWaitMs));
        QCOMPARE(toolbar->filterIndex(PvToolBarWidget::TimeFilter), 0);

        KSvgPushButton *setting = toolbar->settingButton();
        QTRY_VERIFY_WITH_TIMEOUT(setting->isVisible(), kWaitMs);
        QTest::mouseClick(setting, Qt::LeftButton);
        PvFilterWidget *dialog = toolbar->filterDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), window);

        PvFilterLabel *formats = dialog->filterList()->entry(PictureFilterFormat);
        QTest::mouseClick(formats, Qt::LeftButton, {}, formats->rect().center());
        // Stays null when no box bears this exact text, which the check after the loop turns into
        // a failure before the pointer is used.
        PvCheckBox *png = nullptr;
        for (PvCheckBox *box : dialog->pageHost()->formatPage()->boxes())
            if (box->text() == QLatin1String("PNG"))
                png = box;
        QVERIFY(png);
        QVERIFY(png->isChecked());
        // The click lands 8 pixels in from the left edge at half height, not at the centre; the
        // next check confirms that it toggled the box.
        QTest::mouseClick(png, Qt::LeftButton, {}, QPoint(8, png->height() / 2));
        QVERIFY(!png->isChecked());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        // Checks the stored setting apart from the grid, so a failure tells whether the choice was
        // not saved or the listing did not follow it.
        QVERIFY(!MultiHelper::includedPictureExtensions().contains(QStringLiteral("png")));

        // The old listing can't satisfy this wait: its four entries fail the count of two until
        // the grid has listed again.
        QVERIFY(QTest::qWaitFor([&] { return listed(grid, 2); }, kWaitMs));
        // One picture of the whole window serves both cells, so each cell's centre is mapped into
        // window coordinates to find its pixel.
        const QImage shot = window->grab().toImage();
        for (int i = 0; i < 2; ++i) {
            QVERIFY(grid->entryAt(i).path.endsWith(QLatin1String(kPictures[i].name)));
            PvFilesListWidget *cell = grid->cells().at(i);
            const QColor seen = shot.pixelColor(cell->mapTo(window, cell->rect().center()));
            QVERIFY2(near(seen, kPictures[i].colour),
                     qPrintable(QString::number(i) + " " + seen.name()));
        }
    }

    // The tests run without the application's own exec(), which would emit aboutToQuit at its end,
    // so the quit handler is called by name here.
    void cleanupTestCase() { QMetaObject::invokeMethod(application(), "onAboutToQuit"); }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is destroyed after it.
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestFilterRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filterroad.moc"
