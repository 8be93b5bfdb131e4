// The AI filter in the real main window: one-colour pictures of several hues in the home
// folder, all pictures listed (the staged search add-on walks it), a type chosen in the toolbar's
// filter keeps exactly the cells of that category. The classifier package is only in the plug-in
// store's repository (a copy in the home folder) and is fetched into the staged install tree's
// addons on the first use; the test takes it out of there again when it ends. The test then starts
// itself a second time over the same folders: that start finds every code in the store and
// classifies nothing.
#include "actions/filter/PvComboBoxButton.h"
#include "actions/filter/PvComboxItemButton.h"
#include "actions/filter/PvComboxList.h"
#include "app/application/PictureClassification.h"
#include "app/application/PvMultiApplication.h"
#include "app/window/PMultiWindow.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/core/SqliteStore.h"
#include "foundation/helpers/InstallPaths.h"
#include "platform/suite/DpiScale.h"
#include "system/classify/ImageClassifyStore.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/AiCodecFixture.h"
#include "tests/support/FakeWebViewContainer.h"
#include "tests/support/WalkingSearch.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;
const char *const kSecondStart = "PHOTO_CLASSIFYROAD_SECOND_START";

struct Picture
{
    const char *name;
    int hue;
    // The toolbar's type entry that keeps the picture; 0 for none.
    int type;
};

// Hues 33 and 55 fall in classifier buckets 1 and 2 (the first category), 100 in bucket 4 (the
// second), 210 in bucket 9 (the third); grey has no code.
const Picture kPictures[] = {
    { "amber.jpg", 55, 1 },  { "grey.jpg", -1, 0 }, { "green.jpg", 100, 2 },
    { "orange.jpg", 33, 1 }, { "sky.jpg", 210, 3 },
};

QColor colourOf(const Picture &picture)
{
    return picture.hue < 0 ? QColor(128, 128, 128) : QColor::fromHsv(picture.hue, 255, 230);
}

bool near(const QColor &seen, const QColor &wanted)
{
    return qAbs(seen.red() - wanted.red()) < 24 && qAbs(seen.green() - wanted.green()) < 24
        && qAbs(seen.blue() - wanted.blue()) < 24;
}

bool listed(PvMultiPhotoArea *grid, int count)
{
    if (!grid->isListingFinished() || grid->entryCount() != count)
        return false;
    for (PvFilesListWidget *cell : grid->cells())
        if (cell->isVisible() && !cell->isLoaded())
            return false;
    return true;
}

QString installedPackage()
{
    return QStringLiteral(PHOTO_STAGE_DIR "/corebin/addons/brivane_1.0.0.0");
}

QString storePath()
{
    return PictureClassification::storePathIn(makerAppDataDir());
}

int storedRows()
{
    SqliteStore store;
    int rows = -1;
    if (!store.open(storePath(), false)
        || !store.count(ImageClassifyStore::kTable, QString(), {}, rows))
        return -1;
    return rows;
}

// What an install step writes for the suite, with the store's repository beside the root.
bool writeInstallValues()
{
    const QString repository = QDir::home().filePath(QStringLiteral("repository"));
    if (!QDir(installedPackage()).removeRecursively()
        || !copyFolder(QStringLiteral(PHOTO_BRIVANE_FOLDER),
                       repository + QStringLiteral("/brivane_1.0.0.0")))
        return false;
    writeWalkingSearchSettings();
    QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR));
    ini.setValue(QStringLiteral("6.0/Common/PluginRepository"), repository);
    ini.setValue(QStringLiteral("6.0/plugins/photo/lumigrid/BeginnerGuideTipShow"), true);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace

class TestClassifyRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
        setDpiScaleFactorOverride(1.0);
        if (qEnvironmentVariableIsSet(kSecondStart))
            return;
        const QString folder = QDir::home().filePath(QStringLiteral("Pictures"));
        QVERIFY(QDir().mkpath(folder));
        for (const Picture &picture : kPictures) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(colourOf(picture));
            QVERIFY(
                image.save(QDir(folder).filePath(QString::fromLatin1(picture.name)), "JPEG", 95));
        }
    }

    void typeKeepsItsCategory()
    {
        const bool second = qEnvironmentVariableIsSet(kSecondStart);
        const int rowsBefore = storedRows();
        PvMultiPhotoView *view = startPhotoView(QSize(1400, 900));
        QVERIFY(view);
        PMultiWindow *window = application()->multiWindow();
        PvMultiPhotoArea *grid = view->middleWidget()->grid();
        PvSubLabelTitle *all = view->sourcePane()->title(ListAll);
        QVERIFY(all);
        QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return listed(grid, 5); }, kWaitMs));

        PvToolBarWidget *toolbar = view->middleWidget()->toolbar();
        PvComboBoxButton *types = toolbar->filterBox(PvToolBarWidget::TypeFilter);
        QTRY_VERIFY_WITH_TIMEOUT(types->isVisible(), kWaitMs);
        QTest::mouseClick(types, Qt::LeftButton);
        QVERIFY(types->list()->isVisible());
        QTest::mouseClick(types->list()->items().at(1), Qt::LeftButton);
        QCOMPARE(toolbar->filterIndex(PvToolBarWidget::TypeFilter), 1);

        QVERIFY(QTest::qWaitFor([&] { return listed(grid, 2); }, kWaitMs));
        const QImage shot = window->grab().toImage();
        QStringList kept;
        for (int i = 0; i < grid->entryCount(); ++i)
            kept.append(QFileInfo(grid->entryAt(i).path).fileName());
        QCOMPARE(kept, (QStringList { QStringLiteral("amber.jpg"), QStringLiteral("orange.jpg") }));
        for (int i = 0; i < 2; ++i) {
            PvFilesListWidget *cell = grid->cells().at(i);
            const Picture &picture = kPictures[i == 0 ? 0 : 3];
            const QColor seen = shot.pixelColor(cell->mapTo(window, cell->rect().center()));
            QVERIFY2(near(seen, colourOf(picture)), qPrintable(seen.name()));
        }
        QCOMPARE(getPluginPath(QStringLiteral("brivane")), installedPackage());
        QVERIFY(QFileInfo(installedPackage() + QStringLiteral("/buckets.json")).isFile());
        // The four coloured pictures have a code; grey never gets a row.
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(), 4, kWaitMs);
        if (second)
            QCOMPARE(rowsBefore, 4);
    }

    void secondStartClassifiesNothing()
    {
        if (qEnvironmentVariableIsSet(kSecondStart))
            QSKIP("this is the second start");
        QMetaObject::invokeMethod(application(), "onAboutToQuit");
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSecondStart), QStringLiteral("1"));
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QCoreApplication::applicationFilePath(),
                     { QStringLiteral("typeKeepsItsCategory") });
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(storedRows(), 4);
    }

    void cleanupTestCase()
    {
        if (!qEnvironmentVariableIsSet(kSecondStart))
            QDir(installedPackage()).removeRecursively();
    }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet(kSecondStart) && !writeInstallValues()) {
        fprintf(stderr, "the install values could not be written\n");
        return 1;
    }
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestClassifyRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_classifyroad.moc"
