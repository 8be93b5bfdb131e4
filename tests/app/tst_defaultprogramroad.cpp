// "Set as default" from the title bar's more menu of the real main window, over the staging
// tree: the staged association tool makes the program the user's default picture program in the
// test's own XDG folders, as the desktop's own gio reads it, the program's check agrees, and
// the command's tip shows in the view's tip bubble.
#include "app/application/PvMultiApplication.h"
#include "app/titlebar/PMultiTitleBar.h"
#include "app/titlebar/PvTitleMoreMenu.h"
#include "app/window/PMultiWindow.h"
#include "browser/overlays/PvLumigridTip.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/settings/SettingsStore.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/RedDotTipPushButton.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QProcess>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;
const QString kDesktopId = QStringLiteral("Talmere.Vedevu.Photo.Viewer.desktop");

PvMultiApplication *application()
{
    return static_cast<PvMultiApplication *>(QCoreApplication::instance());
}

// The first line of `gio mime <type>`: the desktop's default application for the type.
QString gioDefaultLine(const QString &type)
{
    QProcess gio;
    gio.start(QStringLiteral("gio"), { QStringLiteral("mime"), type });
    if (!gio.waitForFinished(kWaitMs)) {
        gio.kill();
        gio.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(gio.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

// Opens the title bar's more menu with a click and, while it runs, clicks the named item.
bool clickMoreMenuItem(PMultiTitleBar *bar, const QString &itemName)
{
    bool done = false;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        PvTitleMoreMenu *menu = nullptr;
        if (QTest::qWaitFor(
                [&] { return (menu = bar->moreMenu()) != nullptr && menu->isVisible(); },
                kWaitMs)) {
            QAction *item = menu->findChild<QAction *>(itemName);
            if (item && item->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(item).center());
                clicked = true;
            } else {
                menu->close();
            }
        }
        done = true;
    });
    QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
    return QTest::qWaitFor([&] { return done; }, kWaitMs) && clicked;
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

class TestDefaultProgramRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariable("XDG_DATA_HOME").contains("photo-test"));
        QCOMPARE(zevaziInstallRoot(), QStringLiteral(PHOTO_STAGE_DIR));
        setDpiScaleFactorOverride(1.0);
        MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
        QCOMPARE(application()->startUp({ { "tab", "photo" } }, QString()), 0);
        m_window = application()->multiWindow();
        QVERIFY(m_window);
        m_window->resize(1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void setAsDefaultMakesTheProgramTheDefault()
    {
        QVERIFY(!application()->isExtensionAssociated(QStringLiteral(".jpg")));
        QVERIFY(!gioDefaultLine(QStringLiteral("image/jpeg")).contains(kDesktopId));

        auto *bar = m_window->findChild<PMultiTitleBar *>();
        QVERIFY(bar);
        QVERIFY(clickMoreMenuItem(
            bar, QStringLiteral("PvTitleMoreMenu_PAction_SetDefaultGraphicsTool")));

        PvMultiPhotoView *view = m_window->photoView();
        QCOMPARE(view->lastTip(), QStringLiteral("Set as default program and enabled protection"));
        QTRY_VERIFY_WITH_TIMEOUT(view->tipBubble() && view->tipBubble()->isVisible(), kWaitMs);
        // The bubble shows its text, not an empty panel.
        QVERIFY(colourCount(view->tipBubble()->grab().toImage()) > 2);

        QTRY_VERIFY_WITH_TIMEOUT(gioDefaultLine(QStringLiteral("image/jpeg")).endsWith(kDesktopId),
                                 kWaitMs);
        QVERIFY(application()->isExtensionAssociated(QStringLiteral(".jpg")));
        QVERIFY(application()->isExtensionAssociated(QStringLiteral(".jpeg")));
        // The tool sets the types in list order; the last one ends its work.
        QTRY_VERIFY_WITH_TIMEOUT(application()->isExtensionAssociated(QStringLiteral(".xpm")),
                                 kWaitMs);
        QVERIFY(application()->isExtensionAssociated(QStringLiteral(".tbi")));
        // Not opted in: the command leaves it to the desktop.
        QVERIFY(!application()->isExtensionAssociated(QStringLiteral(".psd")));
    }

private:
    PMultiWindow *m_window = nullptr;
};

int main(int argc, char **argv)
{
    // The suite's install root is the staging tree, written before the application reads it.
    platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                 QStringLiteral("6.0/Common/InstallRoot"),
                                                 QStringLiteral(PHOTO_STAGE_DIR));
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    TestDefaultProgramRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_defaultprogramroad.moc"
