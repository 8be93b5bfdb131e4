// The keyboard in the real main window after a dialog or a child window closed: keys go where a
// real keyboard sends them (the window that has the focus), through the shortcut map.
#include "actions/dialogs/PvRenameWidget.h"
#include "actions/info/PicRoutine.h"
#include "actions/info/PvDetailsItem.h"
#include "actions/info/PvDetailsTabWidget.h"
#include "actions/info/PvPicInfoWidget.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "actions/panel/PvPictureInfoWidget.h"
#include "app/application/PvMultiApplication.h"
#include "app/window/ChildWindowFocusReturn.h"
#include "app/window/PMultiWindow.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PvTileToolBarTip.h"
#include "skin/widgets/PvTileToolLabel.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

PvFilesListWidget *cellOf(PvMultiPhotoArea *grid, const QString &path)
{
    for (PvFilesListWidget *cell : grid->cells())
        if (cell->path() == path)
            return cell;
    return nullptr;
}

// A key as the keyboard sends it: to the window that has the focus, none when no window has it.
bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *focused = QGuiApplication::focusWindow();
    if (!focused)
        return false;
    QTest::keyClick(focused, key, modifiers);
    return true;
}

// A row's value as a whole: the tip holds it when the label shows it cut short.
QString wholeValue(PvDetailsItem *row)
{
    const PvTileToolBarTip *tip = row->valueLabel()->tip();
    return tip && !tip->text().isEmpty() ? tip->text() : row->valueLabel()->text();
}

PvPicInfoWidget *shownInfoWindow()
{
    for (PvPicInfoWidget *dialog : application()->multiWindow()->findChildren<PvPicInfoWidget *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestKeyboardRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
        QVERIFY(m_folder.isValid());
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(m_folder.filePath(name), "JPG"));
        }
        PvMultiPhotoView *view = startPhotoView(QSize(1200, 800));
        QVERIFY(view);
        view->showPath(m_folder.filePath("a.jpg"), false);
        m_grid = view->middleWidget()->grid();
        QVERIFY(QTest::qWaitFor(
            [&] { return m_grid->isListingFinished() && m_grid->cells().size() == 3; }, kWaitMs));
    }

    // After the delete's confirmation and its waiting tip closed, Ctrl+C and I act on the next
    // picture picked.
    void shortcutsWorkAfterAConfirmedDelete()
    {
        clickCell("a.jpg");
        bool confirmed = false;
        QTimer::singleShot(0, [&] { confirmed = confirmOnceShown(); });
        QVERIFY(pressKey(Qt::Key_Delete));
        QVERIFY(confirmed);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_folder.filePath("a.jpg")), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_grid->cells().size(), 2, kWaitMs);
        QVERIFY(focusBackInTheMainWindow());

        clickCell("b.jpg");
        QApplication::clipboard()->clear();
        QVERIFY(pressKey(Qt::Key_C, Qt::ControlModifier));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardFiles(), QStringList { m_folder.filePath("b.jpg") },
                                  kWaitMs);
        QVERIFY(pressKey(Qt::Key_I));
        PvPicInfoWidget *info = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((info = shownInfoWindow()) != nullptr, kWaitMs);
        info->close();
        QVERIFY(focusBackInTheMainWindow());
    }

    // Escape closes the information window that has the keyboard; when the keyboard falls back
    // to the main window, as the window manager gives it back, the next Escape leaves the main
    // window open. A click in the window makes Escape close it again.
    void escapeClosesTheChildWindowOnly()
    {
        PMultiWindow *window = application()->multiWindow();
        clickCell("b.jpg");
        QVERIFY(pressKey(Qt::Key_I));
        PvPicInfoWidget *info = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((info = shownInfoWindow()) != nullptr, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() == info->windowHandle(), kWaitMs);
        QVERIFY(pressKey(Qt::Key_Escape));
        QTRY_VERIFY_WITH_TIMEOUT(!info->isVisible(), kWaitMs);

        window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() == window->windowHandle(), kWaitMs);
        QVERIFY(pressKey(Qt::Key_Escape));
        QTest::qWait(100);
        QVERIFY(window->isVisible());
        QVERIFY(!window->focusReturn()->isEscapeArmed());
        clickCell("c.jpg");
        QVERIFY(window->focusReturn()->isEscapeArmed());
    }

    // F2 renames the picture; the function panel and the open information window then show its
    // new name.
    void renameShowsTheNewNameInThePanelAndTheInfoWindow()
    {
        PMultiWindow *window = application()->multiWindow();
        clickCell("c.jpg");
        QVERIFY(pressKey(Qt::Key_I));
        PvPicInfoWidget *info = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((info = shownInfoWindow()) != nullptr, kWaitMs);
        PvDetailsItem *nameRow = info->tabWidget()->generalPage()->nameRow();
        QCOMPARE(wholeValue(nameRow), QStringLiteral("c.jpg"));

        window->activateWindow();
        QVERIFY(focusBackInTheMainWindow());
        clickCell("c.jpg");
        QVERIFY(pressKey(Qt::Key_F2));
        PvRenameWidget *rename = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (rename = qobject_cast<PvRenameWidget *>(QApplication::activeModalWidget())) != nullptr,
            kWaitMs);
        auto *field = rename->findChild<QLineEdit *>();
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("d"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_folder.filePath("d.jpg")), kWaitMs);

        QTRY_COMPARE_WITH_TIMEOUT(wholeValue(nameRow), QStringLiteral("d.jpg"), kWaitMs);
        PvFuncGuideArea *panel = window->photoView()->funcGuideArea();
        QVERIFY(panel && panel->pictureInfo());
        QTRY_COMPARE_WITH_TIMEOUT(panel->pictureInfo()->info().name, QStringLiteral("d.jpg"),
                                  kWaitMs);
        info->close();
    }

    void cleanupTestCase() { QMetaObject::invokeMethod(application(), "onAboutToQuit"); }

private:
    // Whether the keyboard comes back to the main window (while the worker's waiting tip and
    // the closed window go) within the wait.
    static bool focusBackInTheMainWindow()
    {
        return QTest::qWaitFor(
            [] {
                return QGuiApplication::focusWindow()
                    == application()->multiWindow()->windowHandle();
            },
            kWaitMs);
    }

    // The confirmation dialog's OK clicked once the dialog runs.
    static bool confirmOnceShown()
    {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kWaitMs))
            return false;
        for (auto *button : QApplication::activeModalWidget()->findChildren<QAbstractButton *>()) {
            if (button->property("qtspyName").toString() == "PvLumigridTipsWidget_OkBtn") {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    static QStringList clipboardFiles()
    {
        QStringList files;
        if (const QMimeData *data = QApplication::clipboard()->mimeData())
            for (const QUrl &url : data->urls())
                files << url.toLocalFile();
        return files;
    }

    void clickCell(const QString &name)
    {
        PvFilesListWidget *cell = cellOf(m_grid, m_folder.filePath(name));
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QCOMPARE(m_grid->selectedFiles(), QStringList { m_folder.filePath(name) });
    }

    QTemporaryDir m_folder;
    PvMultiPhotoArea *m_grid = nullptr;
};

int main(int argc, char **argv)
{
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestKeyboardRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboardroad.moc"
