/*
 * Fills a home folder with small pictures of one colour each, indexes it with updatedb and drives
 * the real main window over that index. The set-up follows a strict order: install root, pictures,
 * index, one late picture, then the engine settings that name the index, all before the view is
 * started. The test then clicks through the source pane and the filter dialog. After each change
 * it first waits until the grid has the expected number of entries with loaded thumbnails, and
 * then reads the colours in a grab of the window to tell which pictures are really painted.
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
#include "platform/search/EverythingIniPath.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "system/search/PEverythingSearchHandler.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

// The colour serves as the picture's identity on screen, so it has to differ clearly from those of
// all other entries in both tables.
struct Picture
{
    // Path below the home folder, with forward slashes.
    const char *relative;
    QColor colour;
};

// Found by the search: the pictures of the default extensions outside the default exclusions.
const Picture kIncluded[] = { { "Pictures/trip/a.jpg", QColor(230, 20, 20) },
                              { "Pictures/b.JPG", QColor(20, 200, 20) },
                              { "Documents/c.png", QColor(20, 20, 230) },
                              { "Pictures/trip/d.png", QColor(230, 230, 20) } };
// Left out: a hidden folder (the filter's default), a cloud drive's folder (the engine's
// settings), a file of no picture extension, and a picture made after the index (the page shows
// the index, it does not walk the folders); each would show a colour of its own.
const Picture kLeftOut[] = { { ".cache/e.jpg", QColor(230, 20, 230) },
                             { "OvraDrive/f.jpg", QColor(20, 230, 230) },
                             { "Pictures/g.jpg.txt", QColor(120, 60, 0) },
                             { "Pictures/late.jpg", QColor(250, 140, 0) } };
// Later code recognises this entry by its address, not by its content. The index 3 has to follow
// when entries are added or moved in kLeftOut.
const Picture &kAfterIndex = kLeftOut[3];

// JPEG and scaling shift colours a little, so each channel may be off by up to 23. Any two colours
// of the tables differ by at least 90 in some channel (yellow and orange: green 230 against 140),
// so a seen colour matches one picture at most.
bool near(const QColor &seen, const QColor &wanted)
{
    return qAbs(seen.red() - wanted.red()) < 24 && qAbs(seen.green() - wanted.green()) < 24
        && qAbs(seen.blue() - wanted.blue()) < 24;
}

// True once the listing is over, the count is exact and each visible cell has its thumbnail. Cells
// that are not visible do not hold it up. Without the thumbnail check a grab could catch cells
// that do not show their colour yet.
bool listed(PvMultiPhotoArea *grid, int count)
{
    if (!grid->isListingFinished() || grid->entryCount() != count)
        return false;
    for (PvFilesListWidget *cell : grid->cells())
        if (cell->isVisible() && !cell->isLoaded())
            return false;
    return true;
}

// Creates the missing folders and writes the picture; false when either fails. The format is
// passed explicitly because the name does not always tell it: Pictures/g.jpg.txt is written as
// JPEG, as is everything not ending in lower-case ".png".
bool writePicture(const Picture &picture)
{
    const QString path = QDir::home().filePath(QString::fromLatin1(picture.relative));
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(picture.colour);
    const QByteArray format = path.endsWith(QLatin1String(".png")) ? "PNG" : "JPEG";
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, format.constData(), 95);
}

// The picture each shown cell paints, by the colour at its centre in a grab of the window.
QStringList shownPictures(PvMultiPhotoArea *grid, QWidget *window)
{
    const QImage shot = window->grab().toImage();
    QStringList shown;
    // Cell i is read together with entry i, so the loop stops at the shorter of the two lists.
    for (int i = 0; i < grid->entryCount() && i < grid->cells().size(); ++i) {
        PvFilesListWidget *cell = grid->cells().at(i);
        const QColor seen = shot.pixelColor(cell->mapTo(window, cell->rect().center()));
        // An included picture counts only when colour and path agree, so a cell painting the wrong
        // thumbnail leaves a name missing from the result.
        for (const Picture &picture : kIncluded)
            if (near(seen, picture.colour) && grid->entryAt(i).path.endsWith(picture.relative))
                shown.append(QString::fromLatin1(picture.relative));
        // Here the colour alone is enough: a picture that should be left out adds its name
        // whatever path the entry claims, and the comparison fails.
        for (const Picture &picture : kLeftOut)
            if (near(seen, picture.colour))
                shown.append(QString::fromLatin1(picture.relative));
    }
    // Sorted here and in relatives(), so the grid's own order plays no part in the comparison.
    shown.sort();
    return shown;
}

// The names of the given kIncluded entries in sorted order, not in the order of the indexes: { 0,
// 1 } gives "Pictures/b.JPG" before "Pictures/trip/a.jpg".
QStringList relatives(std::initializer_list<int> indexes)
{
    QStringList names;
    for (int i : indexes)
        names.append(QString::fromLatin1(kIncluded[i].relative));
    names.sort();
    return names;
}

} // namespace

// The page of all pictures on the computer in the real main window, filled by the staged search
// add-on from a file index of the test's home folder: a click on "ALL" shows exactly the included
// pictures, and PNG unchecked in the filter settings leaves the JPEGs.
class TestSearchRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The set-up writes into the home and configuration folders, so it stops at once unless
        // the environment is the test's own.
        QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
        setDpiScaleFactorOverride(1.0);
        QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR));
        // Puts the value on disk now, before the view is started.
        ini.sync();
        for (const Picture &picture : kIncluded)
            QVERIFY(writePicture(picture));
        for (const Picture &picture : kLeftOut)
            if (&picture != &kAfterIndex)
                QVERIFY(writePicture(picture));
        QVERIFY(m_index.isValid());
        const QString database = m_index.filePath(QStringLiteral("home.db"));
        QProcess updatedb;
        // The scan is limited to the home folder. "-l no" drops the visibility requirement, so
        // that a database made by an ordinary user can be searched.
        updatedb.start(QStringLiteral("/usr/bin/updatedb"),
                       { "-U", QDir::homePath(), "-o", database, "-l", "no" });
        QVERIFY(updatedb.waitForFinished(kWaitMs));
        // waitForFinished only tells that the process ended; the exit code tells whether the index
        // was written.
        QCOMPARE(updatedb.exitCode(), 0);
        // Has to stay behind the finished updatedb run: written earlier, the picture would be in
        // the index and show up in the grid.
        QVERIFY(writePicture(kAfterIndex));
        // The engine's settings as the program writes them, naming the test's index.
        const QString settings
            = platform::everythingIniPath(PEverythingSearchHandler::kInstanceName);
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The "OvraDrive" entry is what keeps OvraDrive/f.jpg out, and the database line points
        // the engine at the index made above. The file is flushed and closed when it goes out of
        // scope at the end of this function.
        file.write("[Everything]\nshow_tray_icon=0\nexclude_folders=\"Ovra Cloud Files\","
                   "\"OvraDrive\",\"$Recycle.Bin\",\"Windows.old\",\"360RecycleBin\"\ndatabase="
                   + database.toUtf8() + '\n');
    }

    void allShowsTheIndexedPicturesAndFollowsTheFilter()
    {
        PvMultiPhotoView *view = startPhotoView(QSize(1400, 900));
        QVERIFY(view);
        PMultiWindow *window = application()->multiWindow();
        PvToolBarWidget *toolbar = view->middleWidget()->toolbar();
        PvMultiPhotoArea *grid = view->middleWidget()->grid();

        PvSubLabelTitle *all = view->sourcePane()->title(ListAll);
        QVERIFY(all);
        QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
        // Four of the eight pictures in the two tables.
        QVERIFY(QTest::qWaitFor([&] { return listed(grid, 4); }, kWaitMs));
        QCOMPARE(shownPictures(grid, window), relatives({ 0, 1, 2, 3 }));

        KSvgPushButton *setting = toolbar->settingButton();
        QTRY_VERIFY_WITH_TIMEOUT(setting->isVisible(), kWaitMs);
        QTest::mouseClick(setting, Qt::LeftButton);
        PvFilterWidget *dialog = toolbar->filterDialog();
        QVERIFY(dialog);
        PvFilterLabel *formats = dialog->filterList()->entry(PictureFilterFormat);
        QTest::mouseClick(formats, Qt::LeftButton, {}, formats->rect().center());
        PvCheckBox *png = nullptr;
        for (PvCheckBox *box : dialog->pageHost()->formatPage()->boxes())
            if (box->text() == QLatin1String("PNG"))
                png = box;
        QVERIFY(png);
        // The click goes near the left end, half way down, so it lands on the box however wide the
        // layout stretches the widget.
        QTest::mouseClick(png, Qt::LeftButton, {}, QPoint(8, png->height() / 2));
        // A click toggles, so this also shows that PNG was checked to begin with.
        QVERIFY(!png->isChecked());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());

        // Only a.jpg and b.JPG are left. The count differs from the four before, so the wait
        // cannot be satisfied by the old listing.
        QVERIFY(QTest::qWaitFor([&] { return listed(grid, 2); }, kWaitMs));
        QCOMPARE(shownPictures(grid, window), relatives({ 0, 1 }));
    }

    void cleanupTestCase() { QMetaObject::invokeMethod(application(), "onAboutToQuit"); }

private:
    // Holds the index database. It is a member so that the file stays until all tests have run.
    QTemporaryDir m_index;
};

int main(int argc, char **argv)
{
    // The application gets the factory by reference and the test uses the application; this order
    // of declaration destroys them the other way round.
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestSearchRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchroad.moc"
