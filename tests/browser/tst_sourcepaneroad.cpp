/*
 * Clicks a folder's row in the source pane of a real browsing view and checks that its pictures
 * appear as painted cells in the grid. The setup points the user's pictures location at a
 * temporary directory before a view is built, and each case refills that directory before its
 * window opens. File name and colour both follow from one index, so a cell out of order fails on
 * its path and on the pixel at its centre in a grab of the window.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "support/ViewRoad.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 20000;

// The table holds twelve distinct colours, as many as the largest case has pictures, so no two
// cells of a case share one; the modulo keeps a larger n inside the table.
QColor colourOf(int n)
{
    static const QColor colours[]
        = { Qt::red,     Qt::green,     Qt::blue,     Qt::yellow,     Qt::magenta,     Qt::cyan,
            Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow, Qt::darkMagenta, Qt::gray };
    return colours[n % 12];
}

} // namespace

// A click on a source row fills the grid of the real browsing view, every row of cells shown.
class TestSourcePaneRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A fixed scale and cell size keep the row breaks of the grid dependent on the window
        // width alone.
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        QVERIFY(m_pictures.isValid());
        const QString config = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
        QVERIFY(QDir().mkpath(config));
        QFile userDirs(config + "/user-dirs.dirs");
        QVERIFY(userDirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        userDirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(m_pictures.path()) + "\"\n");
        // Closing flushes the file; QStandardPaths reads it in the next statement.
        userDirs.close();
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                 m_pictures.path());
    }

    void aClickOnTheirRowShowsThePicturesInNaturalOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("one row") << 3 << 1000;
        QTest::newRow("two rows") << 7 << 640;
        // This case alone reaches img10.jpg to img12.jpg, which plain text order would put
        // straight after img1.jpg.
        QTest::newRow("three rows") << 12 << 640;
    }

    void aClickOnTheirRowShowsThePicturesInNaturalOrder()
    {
        QFETCH(int, count);
        QFETCH(int, windowWidth);
        writePictures(count);

        viewroad::FakeViewServices fakes;
        QWidget window;
        PvMultiPhotoView *view
            = viewroad::showView(window, fakes.services, QSize(windowWidth, 700));
        QVERIFY(view);

        PvDirListSubLabel *row
            = viewroad::shownFolderRow(view->sourcePane()->folderSection(), "pictures");
        QVERIFY(row);
        viewroad::clickCentre(row);

        PvMultiPhotoArea *grid = view->middleWidget()->grid();
        QVERIFY(viewroad::waitForLoadedCells(grid, count, kWaitMs));
        QCOMPARE(view->currentSourceKind(), 1);
        // Three pictures are meant to fit one row, where first and last share the same y; for 7
        // and 12 the last cell must lie lower.
        QVERIFY(grid->cells().last()->y() > grid->cells().first()->y() || count <= 3);

        const QImage shot = window.grab().toImage();
        for (int i = 0; i < count; ++i) {
            PvFilesListWidget *cell = grid->cells().at(i);
            QCOMPARE(cell->path(), m_pictures.filePath(pictureName(i)));
            QVERIFY2(cell->isVisible(), qPrintable(QString::number(i)));
            const QPoint centre = cell->mapTo(&window, cell->rect().center());
            QVERIFY2(window.rect().contains(centre), qPrintable(QString::number(i)));
            const QColor seen = shot.pixelColor(centre);
            // JPEG coding shifts colours slightly, hence a tolerance of 16 instead of an exact
            // match.
            QVERIFY2(viewroad::nearColour(seen, colourOf(i), 16),
                     qPrintable(QString::number(i) + " " + seen.name()));
        }
    }

private:
    // Names whose natural order differs from their plain text order.
    static QString pictureName(int n) { return QStringLiteral("img%1.jpg").arg(n + 1); }

    // The directory outlives the cases, so the files of the previous case go first; otherwise a
    // smaller count would find extra pictures.
    void writePictures(int count)
    {
        QDir folder(m_pictures.path());
        for (const QString &old : folder.entryList(QDir::Files))
            QVERIFY(folder.remove(old));
        for (int i = 0; i < count; ++i) {
            QVERIFY(viewroad::writeColourPicture(m_pictures.filePath(pictureName(i)),
                                                 QSize(200, 150), colourOf(i), "JPEG", 95));
        }
    }

    QTemporaryDir m_pictures;
};

QTEST_MAIN(TestSourcePaneRoad)
#include "tst_sourcepaneroad.moc"
