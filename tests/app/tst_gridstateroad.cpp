// The grid's state in the running program after what a user does around it: a second launch that
// opens another folder, a change of the thumbnail size while scrolled down, a picture that another
// program writes into the folder shown.
#include "app/application/PvMultiApplication.h"
#include "app/instance/ForwardedRequest.h"
#include "app/window/PMultiWindow.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/suite/DpiScale.h"
#include "platform/window/LocalWindowMessenger.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtConcurrent>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

bool writePictures(const QTemporaryDir &folder, int count)
{
    for (int n = 1; n <= count; ++n) {
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((n * 37) % 360, 160, 200));
        if (!picture.save(folder.filePath(QStringLiteral("p%1.jpg").arg(n)), "JPG"))
            return false;
    }
    return true;
}

// A second launch's request, sent over the window's message channel from another thread as the
// second process sends it; the window answers from this thread's event loop.
bool sendAsSecondLaunch(const QString &firstFile)
{
    const quint32 handle = application()->multiWindow()->messageHandle();
    const QByteArray bytes = ForwardedRequest::encode(ForwardedRequest::buildText({}, firstFile));
    QFuture<bool> sent = QtConcurrent::run([=] {
        quint8 reply = 0;
        platform::LocalWindowMessenger messenger(kWaitMs);
        return messenger.send(handle, ForwardedRequest::kTag, bytes, &reply);
    });
    if (!QTest::qWaitFor([&sent] { return sent.isFinished(); }, kWaitMs))
        return false;
    return sent.result();
}

// The paths of the cells the user sees, in slot order.
QStringList visiblePaths(PvMultiPhotoArea *grid)
{
    QStringList paths;
    for (PvFilesListWidget *cell : grid->cells()) {
        if (cell->isVisible() && !cell->path().isEmpty()
            && cell->geometry().intersects(cell->parentWidget()->rect()))
            paths << cell->path();
    }
    return paths;
}

} // namespace

class TestGridStateRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
        QVERIFY(writePictures(m_first, 4));
        QVERIFY(writePictures(m_second, 4));
        QVERIFY(writePictures(m_many, 120));
        m_view = startPhotoView(QSize(1200, 800));
        QVERIFY(m_view);
        m_grid = m_view->middleWidget()->grid();
        m_toolbar = m_view->middleWidget()->toolbar();
        QVERIFY(m_toolbar);
    }

    // Everything selected in one folder; a second launch opens a picture of another: as with a
    // click on a source, the new folder starts with nothing selected (the picture asked for may
    // be lit) and the select-all box says so, instead of carrying the last folder's choice over
    // to pictures the user has not seen.
    void secondLaunchStartsTheFolderUnselected()
    {
        showFolderOf(m_first.filePath(QStringLiteral("p1.jpg")), 4);
        PvCheckBox *selectAll = m_toolbar->selectAllBox();
        QTest::mouseClick(selectAll, Qt::LeftButton, {}, selectAll->rect().center());
        QCOMPARE(m_grid->selectedFiles().size(), 4);
        QCOMPARE(selectAll->checkState(), Qt::Checked);

        const QString picture
            = QDir::toNativeSeparators(m_second.filePath(QStringLiteral("p2.jpg")));
        QVERIFY(sendAsSecondLaunch(picture));
        QTRY_VERIFY_WITH_TIMEOUT(m_grid->folderKey() == QDir::toNativeSeparators(m_second.path())
                                     && m_grid->isListingFinished() && m_grid->cells().size() == 4,
                                 kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(m_grid->selectedFiles(), QStringList());
        QCOMPARE(selectAll->checkState(), Qt::Unchecked);
        for (PvFilesListWidget *cell : m_grid->cells())
            QVERIFY2(!cell->isSelected() || cell->path() == picture, qPrintable(cell->path()));
    }

    // Scrolled down among small thumbnails, the user picks the large ones: the picture that was
    // first in view is still in view.
    void thumbnailSizeKeepsTheFirstVisiblePicture()
    {
        showFolderOf(m_many.filePath(QStringLiteral("p1.jpg")), 120);
        QTest::mouseClick(m_toolbar->thumbnailButton(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_grid->cellSize(), 88, kWaitMs);
        scrollDown(12);
        const QStringList before = visiblePaths(m_grid);
        QVERIFY(!before.isEmpty());
        QVERIFY2(
            !before.contains(QDir::toNativeSeparators(m_many.filePath(QStringLiteral("p1.jpg")))),
            "the grid did not scroll");

        QTest::mouseClick(m_toolbar->thumbnailButton(2), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_grid->cellSize(), 221, kWaitMs);
        QCoreApplication::processEvents();
        const QStringList after = visiblePaths(m_grid);
        QVERIFY2(after.contains(before.first()),
                 qPrintable(before.first() + QStringLiteral(" not among ") + after.join(' ')));
    }

    // Another program writes pictures into the folder shown: they come into the grid without an
    // update, in the folder's order, and what was selected stays selected.
    void picturesWrittenIntoTheFolderAppear()
    {
        showFolderOf(m_first.filePath(QStringLiteral("p1.jpg")), 4);
        PvFilesListWidget *cell = m_grid->cells().at(1);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        const QStringList selected = m_grid->selectedFiles();
        QCOMPARE(selected.size(), 1);

        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_first.filePath(QStringLiteral("p0.jpg")), "JPG"));
        QVERIFY(picture.save(m_first.filePath(QStringLiteral("p9.jpg")), "JPG"));
        QTRY_COMPARE_WITH_TIMEOUT(m_grid->entryCount(), 6, kWaitMs);
        QStringList order;
        for (int e = 0; e < m_grid->entryCount(); ++e)
            order << QFileInfo(m_grid->entryAt(e).path).fileName();
        QCOMPARE(order,
                 (QStringList { "p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p9.jpg" }));
        QTRY_COMPARE_WITH_TIMEOUT(visiblePaths(m_grid).size(), 6, kWaitMs);
        QCOMPARE(m_grid->selectedFiles(), selected);
    }

    // A folder shown without pictures gets one from another program: the empty page gives way
    // to the grid with it.
    void aPictureWrittenIntoAnEmptyFolderAppears()
    {
        PvMiddleWidget *middle = m_view->middleWidget();
        m_view->showPath(m_empty.filePath(QStringLiteral("none.jpg")), false);
        QTRY_COMPARE_WITH_TIMEOUT(middle->outerIndex(), int(PvMiddleWidget::OuterEmptyPage),
                                  kWaitMs);
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = m_empty.filePath(QStringLiteral("new.jpg"));
        QVERIFY(picture.save(path, "JPG"));
        QTRY_COMPARE_WITH_TIMEOUT(visiblePaths(m_grid),
                                  QStringList { QDir::toNativeSeparators(path) }, kWaitMs);
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::TopPage));
        QCOMPARE(middle->innerIndex(), int(PvMiddleWidget::GridPage));
    }

    void cleanupTestCase() { QMetaObject::invokeMethod(application(), "onAboutToQuit"); }

private:
    void showFolderOf(const QString &picture, int count)
    {
        m_view->showPath(picture, false);
        QTRY_VERIFY_WITH_TIMEOUT(m_grid->isListingFinished() && m_grid->entryCount() == count,
                                 kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!visiblePaths(m_grid).isEmpty(), kWaitMs);
    }

    // Wheel notches over the grid, as a mouse wheel sends them.
    void scrollDown(int notches)
    {
        const QPoint at = m_grid->rect().center();
        for (int n = 0; n < notches; ++n) {
            QWheelEvent wheel(at, m_grid->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_grid, &wheel);
        }
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_first;
    QTemporaryDir m_second;
    QTemporaryDir m_many;
    QTemporaryDir m_empty;
    PvMultiPhotoView *m_view = nullptr;
    PvMultiPhotoArea *m_grid = nullptr;
    PvToolBarWidget *m_toolbar = nullptr;
};

int main(int argc, char **argv)
{
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestGridStateRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gridstateroad.moc"
