#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "support/GridFakes.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 20000;

class QuietController : public BrowserController
{
public:
    void onDelayInit() override { }
    void openPicture(const QString &) override { }
    void refreshPicInfo(const QString &) override { }
    void triggerSaveAs(bool) override { }
    QString compressToolName() const override { return QStringLiteral("Pic Compress"); }
};

QColor colourOf(int n)
{
    static const QColor colours[]
        = { Qt::red,     Qt::green,     Qt::blue,     Qt::yellow,     Qt::magenta,     Qt::cyan,
            Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow, Qt::darkMagenta, Qt::gray };
    return colours[n % 12];
}

bool near(const QColor &seen, const QColor &wanted)
{
    return qAbs(seen.red() - wanted.red()) < 16 && qAbs(seen.green() - wanted.green()) < 16
        && qAbs(seen.blue() - wanted.blue()) < 16;
}

} // namespace

// A click on a source row fills the grid of the real browsing view, every row of cells shown.
class TestSourcePaneRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        QVERIFY(m_pictures.isValid());
        const QString config = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
        QVERIFY(QDir().mkpath(config));
        QFile userDirs(config + "/user-dirs.dirs");
        QVERIFY(userDirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        userDirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(m_pictures.path()) + "\"\n");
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
        QTest::newRow("three rows") << 12 << 640;
    }

    void aClickOnTheirRowShowsThePicturesInNaturalOrder()
    {
        QFETCH(int, count);
        QFETCH(int, windowWidth);
        writePictures(count);

        ImageFormats formats;
        RecordingCloud cloud;
        FakeLogin login;
        platform::FreedesktopThumbnailCache store;
        QuietController controller;
        BrowserServices services { formats, cloud, login, store, controller };
        QWidget window;
        window.resize(windowWidth, 700);
        auto *view = new PvMultiPhotoView(services, &window);
        view->resize(window.size());
        QVERIFY(view->initView());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        PvDirListSubLabel *row = nullptr;
        for (PvDirListSubLabel *candidate : view->sourcePane()->folderSection()->rows())
            if (candidate->name() == QLatin1String("pictures"))
                row = candidate;
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());

        PvMultiPhotoArea *grid = view->middleWidget()->grid();
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!grid->isListingFinished() || grid->cells().size() != count)
                    return false;
                for (PvFilesListWidget *cell : grid->cells())
                    if (!cell->isLoaded())
                        return false;
                return true;
            },
            kWaitMs));
        QCOMPARE(view->currentSourceKind(), 1);
        QVERIFY(grid->cells().last()->y() > grid->cells().first()->y() || count <= 3);

        const QImage shot = window.grab().toImage();
        for (int i = 0; i < count; ++i) {
            PvFilesListWidget *cell = grid->cells().at(i);
            QCOMPARE(cell->path(), m_pictures.filePath(pictureName(i)));
            QVERIFY2(cell->isVisible(), qPrintable(QString::number(i)));
            const QPoint centre = cell->mapTo(&window, cell->rect().center());
            QVERIFY2(window.rect().contains(centre), qPrintable(QString::number(i)));
            const QColor seen = shot.pixelColor(centre);
            QVERIFY2(near(seen, colourOf(i)), qPrintable(QString::number(i) + " " + seen.name()));
        }
    }

private:
    // Names whose natural order differs from their plain text order.
    static QString pictureName(int n) { return QStringLiteral("img%1.jpg").arg(n + 1); }

    void writePictures(int count)
    {
        QDir folder(m_pictures.path());
        for (const QString &old : folder.entryList(QDir::Files))
            QVERIFY(folder.remove(old));
        for (int i = 0; i < count; ++i) {
            QImage picture(200, 150, QImage::Format_RGB32);
            picture.fill(colourOf(i));
            QVERIFY(picture.save(m_pictures.filePath(pictureName(i)), "JPEG", 95));
        }
    }

    QTemporaryDir m_pictures;
};

QTEST_MAIN(TestSourcePaneRoad)
#include "tst_sourcepaneroad.moc"
