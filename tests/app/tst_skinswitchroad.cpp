// A skin switch in the running program, as the title bar's skin menu makes it: every text of the
// source pane, the function panel and the empty page stays readable on what is drawn behind it,
// in the skin switched to and after switching back.
#include "actions/info/PvPicInfoWidget.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "app/application/PvMultiApplication.h"
#include "app/titlebar/PCommonTitleBar.h"
#include "app/window/PMultiWindow.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/overlays/PvNoImageLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/helpers/InstallPathContext.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/RedDotTipPushButton.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <map>

namespace {

constexpr int kWaitMs = 20000;
// The least difference in grey, between a text's strongest stroke and the ground around it,
// that a reader still makes out.
constexpr int kReadableContrast = 60;

const QString kBlack = QStringLiteral("PvChangeSkinMenu_PAction_ChangeSkinBlack");
const QString kWhite = QStringLiteral("PvChangeSkinMenu_PAction_ChangeSkinWhite");

// The dark skin as it ships, laid into the program's skins folder as an installation has it.
bool stagePhantom(const QString &skinsFolder)
{
    const QDir staged(QStringLiteral(PHOTO_STAGE_SKINS "/phantom"));
    const QDir skins(skinsFolder);
    if (!skins.mkpath(QStringLiteral("phantom")))
        return false;
    for (const QString &file : staged.entryList(QDir::Files)) {
        const QString target = skins.filePath(QStringLiteral("phantom/") + file);
        QFile::remove(target);
        if (!QFile::copy(staged.filePath(file), target))
            return false;
    }
    return true;
}

// How far the strongest pixel of the area stands from the area's most common grey, the ground.
int contrastIn(const QImage &shot, const QRect &area)
{
    std::map<int, int> counts;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[qGray(shot.pixel(x, y))];
    if (counts.empty())
        return 0;
    const auto ground = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                            return a.second < b.second;
                        })->first;
    int strongest = 0;
    for (const auto &grey : counts)
        strongest = qMax(strongest, qAbs(grey.first - ground));
    return strongest;
}

// The shown texts below area that cannot be read in the window's picture.
QStringList unreadableTexts(QWidget *area, const QImage &shot)
{
    QStringList unreadable;
    if (!area || !area->isVisible())
        return unreadable;
    QWidget *window = area->window();
    for (QLabel *label : area->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().trimmed().isEmpty() || label->width() < 4)
            continue;
        // Only what the scroll areas and the other widgets leave to be seen.
        const QRect seen = label->visibleRegion().boundingRect().intersected(label->contentsRect());
        if (seen.height() < label->fontMetrics().height())
            continue;
        const QRect onWindow(label->mapTo(window, seen.topLeft()), seen.size());
        const int contrast = contrastIn(shot, onWindow);
        if (contrast < kReadableContrast)
            unreadable << QStringLiteral("%1 (%2)").arg(label->text()).arg(contrast);
    }
    return unreadable;
}

PvNoImageLabel *shownEmptyPage(PvMiddleWidget *middle)
{
    for (PvNoImageLabel *page : middle->findChildren<PvNoImageLabel *>())
        if (page->isVisible())
            return page;
    return nullptr;
}

PvPicInfoWidget *shownInfoWindow()
{
    for (PvPicInfoWidget *dialog : application()->multiWindow()->findChildren<PvPicInfoWidget *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

QAbstractButton *closeButtonOf(PvPicInfoWidget *info)
{
    for (QAbstractButton *button : info->findChildren<QAbstractButton *>())
        if (button->property("qtspyName").toString() == QLatin1String("PvPicInfoWidget_CloseBtn"))
            return button;
    return nullptr;
}

} // namespace

class TestSkinSwitchRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
        QVERIFY(stagePhantom(application()->skinsFolderPath(0)));
        QVERIFY(m_pictures.isValid() && m_empty.isValid());
        for (const char *name : { "a.jpg", "b.jpg" }) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(m_pictures.filePath(name), "JPG"));
        }
        m_view = startPhotoView(QSize(1200, 800));
        QVERIFY(m_view);
        QCOMPARE(application()->loadedSkinName(), QStringLiteral("phantom"));
    }

    void textsStayReadable_data()
    {
        QTest::addColumn<bool>("emptyFolder");
        QTest::newRow("a picture selected") << false;
        QTest::newRow("a folder without pictures") << true;
    }

    // The page is set up in the dark skin, then the skin changes under it twice.
    void textsStayReadable()
    {
        QFETCH(bool, emptyFolder);
        switchSkin(kBlack);
        PvMiddleWidget *middle = m_view->middleWidget();
        PvMultiPhotoArea *grid = middle->grid();
        if (emptyFolder) {
            m_view->showPath(m_empty.filePath(QStringLiteral("none.jpg")), false);
            QTRY_VERIFY_WITH_TIMEOUT(shownEmptyPage(middle), kWaitMs);
        } else {
            m_view->showPath(m_pictures.filePath(QStringLiteral("a.jpg")), false);
            QTRY_VERIFY_WITH_TIMEOUT(grid->isListingFinished() && grid->cells().size() == 2,
                                     kWaitMs);
            PvFilesListWidget *cell = grid->cells().first();
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
            QCOMPARE(grid->selectedFiles().size(), 1);
        }
        for (const QString &skin : { kWhite, kBlack }) {
            switchSkin(skin);
            const QImage shot = application()->multiWindow()->grab().toImage();
            const QStringList unreadable = unreadableTexts(m_view->sourcePane(), shot)
                + unreadableTexts(m_view->funcGuideArea(), shot)
                + unreadableTexts(shownEmptyPage(middle), shot);
            QVERIFY2(
                unreadable.isEmpty(),
                qPrintable(skin + QStringLiteral(": ") + unreadable.join(QStringLiteral(", "))));
        }
    }

    void infoWindowIsReadable_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("black skin") << kBlack;
        QTest::newRow("white skin") << kWhite;
    }

    // The information window opened by its key: its close button draws its cross and its texts
    // stand out from its panel, in either skin.
    void infoWindowIsReadable()
    {
        QFETCH(QString, skin);
        switchSkin(skin);
        PvMultiPhotoArea *grid = m_view->middleWidget()->grid();
        m_view->showPath(m_pictures.filePath(QStringLiteral("a.jpg")), false);
        QTRY_VERIFY_WITH_TIMEOUT(grid->isListingFinished() && grid->cells().size() == 2, kWaitMs);
        PvFilesListWidget *cell = grid->cells().first();
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow(), kWaitMs);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_I);
        PvPicInfoWidget *info = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((info = shownInfoWindow()) != nullptr, kWaitMs);
        QAbstractButton *close = closeButtonOf(info);
        QVERIFY(close && close->isVisible());
        const QImage look = info->grab().toImage();
        const int cross = contrastIn(look, QRect(close->mapTo(info, QPoint(0, 0)), close->size()));
        const QStringList unreadable = unreadableTexts(info, look);
        info->close();
        QVERIFY2(cross >= kReadableContrast, qPrintable(QString::number(cross)));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
    }

    void cleanupTestCase() { QMetaObject::invokeMethod(application(), "onAboutToQuit"); }

private:
    // The skin menu's item, as a click on it triggers it.
    static void switchSkin(const QString &item)
    {
        PMultiWindow *window = application()->multiWindow();
        auto *action = window->findChild<QAction *>(item);
        if (!action) {
            // The title bar makes its menu on the first click of its button and opens it; the
            // open menu is closed as the user would.
            auto *bar = window->findChild<PCommonTitleBar *>();
            QVERIFY(bar && bar->moreButton());
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
            });
            closer.start(50);
            QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kWaitMs);
            action = window->findChild<QAction *>(item);
        }
        QVERIFY(action);
        action->trigger();
        QCOMPARE(application()->loadedSkinName(),
                 item == kBlack ? QStringLiteral("phantom") : QString());
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_pictures;
    QTemporaryDir m_empty;
    PvMultiPhotoView *m_view = nullptr;
};

int main(int argc, char **argv)
{
    // The program's own folder, private to this run: the skins laid into it reach no other test.
    QTemporaryDir programFolder;
    InstallPathContext paths(
        InstallPathSeams { [] { return QCoreApplication::applicationFilePath(); },
                           [&programFolder] {
                               return programFolder.filePath(QStringLiteral("libphotolumigrid.so"));
                           } });
    InstallPathContext::install(&paths);
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestSkinSwitchRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skinswitchroad.moc"
