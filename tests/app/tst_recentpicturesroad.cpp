// Recent pictures as a user fills them: two pictures opened from the real grid with a double
// click go to the staged photo-tools launcher, whose viewer hands each picture back through the
// setting "token"; "recent used" in the toolbar then shows both under today.
#include "actions/filter/PvComboBoxButton.h"
#include "actions/filter/PvComboxItemButton.h"
#include "actions/filter/PvComboxList.h"
#include "app/application/PvMultiApplication.h"
#include "app/controller/PMultiControl.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/recent/PvRecentArea.h"
#include "browser/recent/PvRecentBaseArea.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "platform/suite/DpiScale.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/app/support/StagedProgram.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The launcher's viewer stays while its hand-over may be read; the browser polls every 100 ms.
constexpr int kWaitMs = 20000;

PvFilesListWidget *cellOf(const QList<PvFilesListWidget *> &cells, const QString &path)
{
    for (PvFilesListWidget *cell : cells)
        if (cell->path() == path)
            return cell;
    return nullptr;
}

QStringList pathsOf(const QList<PvFilesListWidget *> &cells)
{
    QStringList paths;
    for (PvFilesListWidget *cell : cells)
        paths << cell->path();
    paths.sort();
    return paths;
}

} // namespace

class TestRecentPicturesRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        QVERIFY(m_folder.isValid());
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(Qt::darkMagenta);
            QVERIFY(picture.save(m_folder.filePath(name), "JPG"));
        }
        m_view = startPhotoView(QSize(1200, 800));
        QVERIFY(m_view);
        m_view->showPath(m_folder.filePath("a.jpg"), false);
        PvMultiPhotoArea *grid = m_view->middleWidget()->grid();
        // A cell takes its double click once its thumbnail is in.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!grid->isListingFinished() || grid->cells().size() != 3)
                    return false;
                for (PvFilesListWidget *cell : grid->cells())
                    if (!cell->isLoaded())
                        return false;
                return true;
            },
            kWaitMs));
    }

    void openedPicturesShowOnTheRecentPage()
    {
        PvMiddleWidget *middle = m_view->middleWidget();
        const QStringList opened = { m_folder.filePath("a.jpg"), m_folder.filePath("c.jpg") };
        for (const QString &path : opened) {
            PvFilesListWidget *cell = cellOf(middle->grid()->cells(), path);
            QVERIFY(cell);
            QTest::mouseDClick(cell, Qt::LeftButton, {}, cell->rect().center());
            // Each viewer's hand-over is taken before the next picture opens.
            QTRY_VERIFY_WITH_TIMEOUT(recordedToday().contains(path), kWaitMs);
        }

        PvComboBoxButton *time = middle->toolbar()->filterBox(PvToolBarWidget::TimeFilter);
        QTest::mouseClick(time, Qt::LeftButton);
        QVERIFY(time->list()->isVisible());
        QTest::mouseClick(time->list()->items().at(1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(middle->innerIndex(), int(PvMiddleWidget::RecentPage), kWaitMs);
        PvRecentBaseArea *today = middle->recentArea()->group(0);
        QVERIFY(today);
        QTRY_COMPARE_WITH_TIMEOUT(pathsOf(today->cells()), opened, kWaitMs);
    }

    void cleanupTestCase() { QMetaObject::invokeMethod(application(), "onAboutToQuit"); }

private:
    // Today's pictures as the recent-pictures file holds them now.
    static QStringList recordedToday()
    {
        PvRecentlyFilesList *store = application()->imageControl()->recentFilesList();
        store->loadFiles();
        return store->todayFiles();
    }

    QTemporaryDir m_folder;
    PvMultiPhotoView *m_view = nullptr;
};

int main(int argc, char **argv)
{
    // The launches go to the staged, signed launcher.
    writeStagedInstallValues(QStringLiteral(PHOTO_STAGE_DIR), QStringLiteral(PHOTO_VERSION));
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestRecentPicturesRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recentpicturesroad.moc"
