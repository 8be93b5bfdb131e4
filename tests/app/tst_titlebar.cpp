/*
 * Tests the main title bar on a live host window: its scaled sizes, its colours under different
 * skins, its window buttons, its key and mouse handling, its menu and its version badge. Each test
 * builds its own TitleBarFixture, which makes the application, the context, the host and the bar
 * in that order and takes them down in reverse, so no look or setting passes from one test to the
 * next. A DPI factor must be overridden before the fixture is built. Clicks that may open a menu
 * are preceded by closeMenusSoon(), because the open menu holds up the calling test until
 * something closes it.
 */
#include "account/login/PhotoAccount.h"
#include "account/userpanel/PvLoginButton.h"
#include "app/application/PhotoApplication.h"
#include "app/application/PhotoContext.h"
#include "app/controller/PMultiControl.h"
#include "app/frame/PhotoMainWindow.h"
#include "app/titlebar/PMultiTitleBar.h"
#include "app/titlebar/PvTitleMoreMenu.h"
#include "app/titlebar/PvVersionChangesLabel.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PluginSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KDomainMgr.h"
#include "skin/application/KNcHitTestEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/RedDotTipPushButton.h"
#include "tests/app/support/ControlWorld.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

using platform::FakeSettingsStore;
using platform::SettingsStore;

// The main window's frame with the title bar's neighbours made visible: it can refuse to close,
// counts the vetoes of the close check and records the key presses that reach it.
class HostWindow : public PhotoMainWindow
{
public:
    explicit HostWindow(PhotoContext &context)
        : PhotoMainWindow(context)
    {
        setWindowFlag(Qt::FramelessWindowHint);
    }

    // The answer closeEvent() gives. With false, Qt's close() fails and the window stays visible.
    bool acceptClose = true;
    // Counts calls of onCloseVetoed(), independently of acceptClose: closeQuitsOnlyWhenAccepted
    // expects one veto whether the close event is then accepted or not.
    int vetoes = 0;
    int keyPresses = 0;

protected:
    // The base method is not called, so a veto has no effect here beyond the count.
    void onCloseVetoed() override { ++vetoes; }
    void closeEvent(QCloseEvent *event) override { event->setAccepted(acceptClose); }
    // Counts only what gets through the filters before it, which is how spaceIsSwallowed tells a
    // swallowed Space from a delivered A.
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keyPresses;
        PhotoMainWindow::keyPressEvent(event);
    }
};

// A suite that knows no address: the account has no service to reach and stays logged out.
class NoDomains : public KDomainMgr
{
public:
    QString getDomainUrl(const QString &) const override { return QString(); }
};

// One application over a private settings store and the context built on it, with the main
// title bar on a host window laid out like the main window (title bar on top of a vertical
// layout, its requests connected).
class TitleBarFixture
{
public:
    // The order matters. The private store becomes the process-wide one, and the version mark is
    // written to it, before the application starts, so nothing built later can read other
    // settings. The translator needs an application to be installed in and must be there before
    // the bar makes its title.
    explicit TitleBarFixture(int newVersionPhoto = 0, QTranslator *translator = nullptr)
    {
        SettingsStore::setInstance(&store);
        PluginSettings(store).setValue(QStringLiteral("newVersionPhoto"), newVersionPhoto);
        app = std::make_unique<PhotoApplication>(m_argc, m_argv);
        app->setupStyle();
        formats = std::make_unique<ImageFormats>();
        context = std::make_unique<PhotoContext>(*app->settings(), store, *app, *formats, webViews);
        account = std::make_unique<PhotoAccount>(domains, store, dataFolder.path());
        context->setAccount(account.get());
        if (translator)
            QCoreApplication::installTranslator(translator);
        // Only the title bar may end the loop in these tests.
        QApplication::setQuitOnLastWindowClosed(false);
        host = std::make_unique<HostWindow>(*context);
        app->setMainWindow(host.get());
        // The host owns both the layout and the bar. Zero margins make the bar exactly as wide as
        // the window, which the width checks rely on, and the stretch below keeps it at the top.
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new PMultiTitleBar(*context, &control, host.get());
        bar->initUI();
        // Without this connection the bar's buttons only emit requests, as unconnectedBarOnlyAsks
        // shows with a second bar.
        host->connectTitleBar(bar);
        layout->addWidget(bar);
        layout->addStretch();
    }
    // Reverse of construction. The host goes first and deletes the bar with it, while the context
    // they were given still exists; the context goes before the account, formats and application
    // it refers to. Widgets must be gone before the application is. The global store pointer is
    // cleared last, just before the store itself dies as a member.
    ~TitleBarFixture()
    {
        host.reset();
        context.reset();
        account.reset();
        formats.reset();
        app.reset();
        SettingsStore::setInstance(nullptr);
    }

    // A failed check in here returns from show() only; the calling test carries on with its next
    // line.
    void show(int width)
    {
        host->resize(width, 300);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    // Reads through a fresh settings object, so it sees what has reached the store. The
    // constructor always writes this value, so the default of 0 matters only if the entry is
    // removed.
    int storedNewVersionPhoto()
    {
        return PluginSettings(store).value(QStringLiteral("newVersionPhoto"), 0).toInt();
    }

    // Plain members exist before the constructor's body runs and outlive the destructor's body, so
    // the objects held by pointer may refer to them throughout. The pointers are filled and reset
    // explicitly, not by declaration order.
    FakeSettingsStore store;
    NoDomains domains;
    QTemporaryDir dataFolder;
    std::unique_ptr<PhotoApplication> app;
    std::unique_ptr<ImageFormats> formats;
    FakeWebViewContainerFactory webViews;
    std::unique_ptr<PhotoContext> context;
    std::unique_ptr<PhotoAccount> account;
    std::unique_ptr<HostWindow> host;
    HostWindow &window() { return *host; }
    ControlWorld controls;
    // Must stay declared after controls, since members are initialised in declaration order and
    // this one reads the other.
    PMultiControl &control = *controls.control;
    // Owned by the host window; it dangles once the host is reset.
    PMultiTitleBar *bar = nullptr;

private:
    // Qt's application keeps a reference to the argument count and uses the argument array for its
    // whole life, so both are members rather than locals of the constructor. The array ends with a
    // null pointer that the count of 1 leaves out.
    int m_argc = 1;
    char m_name[16] = "tst_titlebar";
    char *m_argv[2] = { m_name, nullptr };
};

// Translates the main title bar's title only.
class TitleTranslator : public QTranslator
{
public:
    explicit TitleTranslator(const QString &title)
        : m_title(title)
    {
    }

    // A QTranslator that has loaded no file calls itself empty, and installing an empty one
    // reports failure. The text here comes from m_title instead of a file, so the answer has to be
    // overridden.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Both context and source must match, so the same words used by another class stay
        // untranslated.
        if (qstrcmp(context, "PMultiTitleBar") == 0 && qstrcmp(source, "Ovra-Photo Manager") == 0)
            return m_title;
        // A null string tells Qt that there is no translation here, and the source text is used in
        // the end. An empty but non-null string would count as a translation and blank the text.
        return QString();
    }

private:
    QString m_title;
};

// Closes whatever menu a click opened, so a test never waits on a modal menu.
void closeMenusSoon()
{
    // Has to be called before the click: the timer then fires inside the menu's own event loop,
    // while the click has not yet returned. It closes one popup once, and does nothing if none is
    // open after 50 ms.
    QTimer::singleShot(50, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
}

// The part of the title bar a row names; "free" is the title bar itself (its empty area).
QWidget *partNamed(PMultiTitleBar *bar, const QString &part)
{
    if (part == "logo")
        return bar->logoLabel();
    if (part == "title")
        return bar->titleLabel();
    if (part == "minimize")
        return bar->minimizeButton();
    if (part == "maximize")
        return bar->maximizeButton();
    if (part == "close")
        return bar->closeButton();
    if (part == "more")
        return bar->moreButton();
    // Any other name, "free" included, gives the bar.
    return bar;
}

// A point of the part: its centre, or for the title bar a point of its empty middle.
QPoint pointIn(PMultiTitleBar *bar, const QString &part)
{
    // The result is in the part's own coordinates. On a bar 1000 wide and 52 high the free point
    // is (500, 26); captionHitTest checks with childAt() that no child covers it.
    if (part == "free")
        return QPoint(bar->width() / 2, bar->height() / 2);
    return partNamed(bar, part)->rect().center();
}

// Counts the presses that reach the watched widget.
class PressProbe : public QObject
{
public:
    int presses = 0;

protected:
    // Installed on a widget, the filter runs only after the application has let the event through,
    // so a press the application keeps for itself is not counted. Returning false passes the event
    // on to the widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

} // namespace

// Qt Test calls init() and cleanup() around every data row, not just around each function, so a
// row that sets its own factor cannot affect the next one.
class TestTitleBar : public QObject
{
    Q_OBJECT

private slots:
    // Literal sizes in the tests, such as 40 by 40 for the window buttons, hold at factor 1.0
    // whatever the screen's real DPI is.
    void init() { setDpiScaleFactorOverride(1.0); }
    void cleanup() { setDpiScaleFactorOverride(0); }

    void heightIsScaled_data();
    void heightIsScaled();
    void titleIsAsWideAsItsText_data();
    void titleIsAsWideAsItsText();
    void windowButtons();
    void controlPanelKeepsLoginVisible_data();
    void controlPanelKeepsLoginVisible();
    void skinSwitchRecoloursTitle();
    void failedSkinLoadKeepsSavedSkinAndLook();
    void darkSkinIsTheLoadedOne();
    void maximizeTooltipFollowsWindowState();
    void windowButtonsReachTheWindow();
    void unconnectedBarOnlyAsks();
    void everyBarGetsItsLogo();
    void spaceIsSwallowed_data();
    void spaceIsSwallowed();
    void captionHitTest_data();
    void captionHitTest();
    void pressMovesOnlyByTheCaption_data();
    void pressMovesOnlyByTheCaption();
    void moreMenuIsBuiltOnce();
    void versionChangesBadge();
    void closeQuitsOnlyWhenAccepted_data();
    void closeQuitsOnlyWhenAccepted();
};

// The height is 52 times the factor with any fraction dropped. 52 × 1.5 = 78 and 52 × 1.25 = 65
// are whole; 52 × 1.15 = 59.8 must give 59, where rounding would give 60.
void TestTitleBar::heightIsScaled_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("height");
    QTest::newRow("96 dpi") << 1.0 << 52;
    QTest::newRow("144 dpi") << 1.5 << 78;
    QTest::newRow("120 dpi truncates") << 1.25 << 65;
    QTest::newRow("110 dpi truncates") << 1.15 << 59;
}

void TestTitleBar::heightIsScaled()
{
    QFETCH(double, factor);
    QFETCH(int, height);
    setDpiScaleFactorOverride(factor);
    TitleBarFixture fixture;
    QCOMPARE(fixture.bar->height(), height);
    // Equal minimum and maximum make the height fixed, so the layout can neither squeeze nor
    // stretch the bar.
    QCOMPARE(fixture.bar->minimumHeight(), height);
    QCOMPARE(fixture.bar->maximumHeight(), height);
}

// The font is 14 pixels times the factor, so 28 at 2.0. An empty translation means that no
// translator is installed and the source text is expected.
void TestTitleBar::titleIsAsWideAsItsText_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("translation");
    QTest::newRow("96 dpi") << 1.0 << 14 << QString();
    QTest::newRow("192 dpi") << 2.0 << 28 << QString();
    QTest::newRow("longer translation")
        << 1.0 << 14 << QStringLiteral("Ovra-Photo Manager, the picture browser of the suite");
}

void TestTitleBar::titleIsAsWideAsItsText()
{
    QFETCH(double, factor);
    QFETCH(int, pixelSize);
    QFETCH(QString, translation);
    setDpiScaleFactorOverride(factor);
    // Declared before the fixture so that it outlives the application it is installed in.
    TitleTranslator translator(translation);
    TitleBarFixture fixture(0, translation.isEmpty() ? nullptr : &translator);
    auto *title = qobject_cast<QLabel *>(fixture.bar->titleLabel());
    QVERIFY(title);
    const QString source = QStringLiteral("Ovra-Photo Manager");
    QCOMPARE(title->text(), translation.isEmpty() ? source : translation);
    QCOMPARE(title->font().pixelSize(), pixelSize);
    // Starts from the bar's own font, so family and weight match the title's and only the pixel
    // size is replaced; otherwise the measured width could differ.
    QFont expected = fixture.bar->font();
    expected.setPixelSize(pixelSize);
    const QFontMetrics metrics(expected);
    const int textWidth = metrics.horizontalAdvance(title->text());
    QCOMPARE(title->minimumWidth(), textWidth);
    QCOMPARE(title->maximumWidth(), textWidth);
    // Makes sure the row proves something: were the translation no wider than the source, a label
    // still sized for the source text might pass.
    if (!translation.isEmpty())
        QVERIFY(textWidth > metrics.horizontalAdvance(source));
    // Rows without a translation installed nothing, and the call then finds nothing to remove.
    QCoreApplication::removeTranslator(&translator);
}

void TestTitleBar::windowButtons()
{
    TitleBarFixture fixture;
    const struct
    {
        KSvgPushButton *button;
        const char *spyName;
        const char *toolTip;
    } rows[] = {
        { fixture.bar->minimizeButton(), "PTitleBar_MinimizeBtn", "Minimum size" },
        { fixture.bar->maximizeButton(), "PTitleBar_MaximizeBtn", "Maximum size" },
        { fixture.bar->closeButton(), "PTitleBar_CloseBtn", "Close application" },
    };
    PhotoOptionRoot *root = fixture.app->skinTable();
    for (const auto &row : rows) {
        QVERIFY(row.button);
        QCOMPARE(row.button->property("qtspyName").toString(), QString::fromLatin1(row.spyName));
        // The identifying name belongs in the qtspyName property; the object name has to stay
        // unset.
        QVERIFY(row.button->objectName().isEmpty());
        QCOMPARE(row.button->toolTip(), QString::fromLatin1(row.toolTip));
        QCOMPARE(row.button->size(), QSize(40, 40));
        QCOMPARE(row.button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(row.button->borderWidth(), 0);
    }
    // The close button has a colour of its own; the other two share the title buttons' one.
    QCOMPARE(static_cast<QObject *>(fixture.bar->minimizeButton()->skinOption()),
             root->property("OutPushButtonTitle").value<skin::KSkinOption *>());
    // Pointers are compared here, not colours: the button must hold the very option object of the
    // skin table, so a copy with the same colour would fail.
    QCOMPARE(static_cast<QObject *>(fixture.bar->closeButton()->skinOption()),
             root->property("OutTitleBarClose").value<skin::KSkinOption *>());
}

// Only one of the four combinations hides the login button: a narrow bar without the control panel
// property.
void TestTitleBar::controlPanelKeepsLoginVisible_data()
{
    QTest::addColumn<bool>("controlPanel");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("visible");
    QTest::newRow("main title bar, wide") << true << 1200 << true;
    QTest::newRow("main title bar, narrow") << true << 470 << true;
    QTest::newRow("other title bar, wide") << false << 1200 << true;
    QTest::newRow("other title bar, narrow") << false << 470 << false;
}

void TestTitleBar::controlPanelKeepsLoginVisible()
{
    QFETCH(bool, controlPanel);
    QFETCH(int, width);
    QFETCH(bool, visible);
    TitleBarFixture fixture;
    // Set before the window is shown and before the delayed initialisation, so the property is in
    // place whenever the visibility is worked out.
    fixture.bar->setProperty("TitleBarControlPanel", controlPanel);
    // Every row starts at 1200, so the rows at 470 go through a real resize after the
    // initialisation. In the rows at 1200 the later resize changes nothing, and the result is that
    // of the initialisation itself.
    fixture.show(1200);
    emit fixture.control.viewDelayInit();
    // The step runs again on every resize once the delayed initialisation has run.
    fixture.window().resize(width, 300);
    // The layout passes the new width on through events, so the bar may follow the window a little
    // later.
    QTRY_COMPARE(fixture.bar->width(), width);
    QCOMPARE(fixture.bar->loginButton()->isVisible(), visible);
    QCOMPARE(fixture.bar->controlWidget(), static_cast<QWidget *>(fixture.bar->loginButton()));
    QCOMPARE(fixture.bar->loginButton()->height(), 28);
    QCOMPARE(fixture.bar->loginButton()->property("qtspyName").toString(),
             QStringLiteral("PMultiTitleBar_LoginBtn"));
}

// Our own dark skin, laid into the program's skins folder under that name as an installation
// has it; without its theme file when withTheme is false.
bool stageGraphite(const QString &skinsFolder, const QString &name, bool withTheme = true)
{
    const QDir staged(QStringLiteral(PHOTO_STAGE_SKINS "/graphite"));
    const QDir skins(skinsFolder);
    if (!skins.mkpath(name))
        return false;
    // Only files directly in the staged folder are copied, not subfolders. An empty listing copies
    // nothing and still counts as success.
    for (const QString &file : staged.entryList(QDir::Files)) {
        const QString target = skins.filePath(name + QLatin1Char('/') + file);
        // QFile::copy() refuses to overwrite, so an older copy has to go first. Removing it before
        // the theme check also makes sure that no theme.xml from an earlier staging survives when
        // withTheme is false.
        QFile::remove(target);
        if (!withTheme && file == QLatin1String("theme.xml"))
            continue;
        if (!QFile::copy(staged.filePath(file), target))
            return false;
    }
    return true;
}

void TestTitleBar::skinSwitchRecoloursTitle()
{
    TitleBarFixture fixture;
    QVERIFY(stageGraphite(fixture.app->skinsFolderPath(0), QStringLiteral("graphite")));

    QWidget *title = fixture.bar->titleLabel();
    QLabel *logo = fixture.bar->logoLabel();
    // The colour with no skin loaded, kept to check that switching back restores it.
    const QColor builtIn = fixture.app->skinTable()->titleBar()->text();
    QCOMPARE(title->palette().color(QPalette::WindowText), builtIn);

    QVERIFY(fixture.app->changeSkin(QStringLiteral("graphite")));
    const QColor dark = fixture.app->skinTable()->titleBar()->text();
    // Qt reads eight digits as alpha first: F2 is an alpha of 242, followed by the red, green and
    // blue of E8EAED.
    QCOMPARE(dark, QColor(QStringLiteral("#F2E8EAED")));
    QCOMPARE(fixture.bar->backgroundColor(), QColor(QStringLiteral("#26282C")));
    QCOMPARE(title->palette().color(QPalette::WindowText), dark);
    // Recoloured in place: the same items, nothing rebuilt.
    QCOMPARE(fixture.bar->titleLabel(), title);
    QCOMPARE(fixture.bar->logoLabel(), logo);

    // An empty name goes back to the built-in look.
    QVERIFY(fixture.app->changeSkin(QString()));
    QCOMPARE(title->palette().color(QPalette::WindowText), builtIn);
}

// A skin whose theme is missing is not loaded: the running look stays, and so does the skin
// the next start will load.
void TestTitleBar::failedSkinLoadKeepsSavedSkinAndLook()
{
    TitleBarFixture fixture;
    const QString skins = fixture.app->skinsFolderPath(0);
    QVERIFY(stageGraphite(skins, QStringLiteral("graphite")));
    QVERIFY(stageGraphite(skins, QStringLiteral("themeless"), false));
    fixture.show(800);
    fixture.window().ChangeSkin(QStringLiteral("graphite"));
    QCOMPARE(fixture.app->settings()->skin(), QStringLiteral("graphite"));
    const QColor dark = fixture.app->skinTable()->titleBar()->text();
    QWidget *title = fixture.bar->titleLabel();
    QCOMPARE(title->palette().color(QPalette::WindowText), dark);
    // Created after the successful switch to graphite, so it counts only signals of the failed
    // one.
    QSignalSpy skinChanged(&fixture.window(), &PhotoMainWindow::signals_skinChanged);

    fixture.window().ChangeSkin(QStringLiteral("themeless"));
    QCOMPARE(skinChanged.count(), 0);
    QCOMPARE(fixture.app->loadedSkinName(), QStringLiteral("graphite"));
    QCOMPARE(fixture.app->settings()->skin(), QStringLiteral("graphite"));
    QCOMPARE(fixture.app->skinTable()->titleBar()->text(), dark);
    QCOMPARE(title->palette().color(QPalette::WindowText), dark);
    // Reads the entry from the store itself, besides the settings object checked above, because
    // the stored value is what survives the process.
    QCOMPARE(PluginSettings(fixture.store).value(QStringLiteral("skin")).toString(),
             QStringLiteral("graphite"));
}

// "Is the dark skin on" asks what the style loaded, not what the settings remember.
void TestTitleBar::darkSkinIsTheLoadedOne()
{
    TitleBarFixture fixture;
    QVERIFY(stageGraphite(fixture.app->skinsFolderPath(0), QStringLiteral("graphite")));
    // The settings now name a skin that is not loaded. For both the built-in look and graphite the
    // dark-skin answer must be false; an answer taken from the settings would wrongly follow
    // phantom.
    fixture.app->settings()->setSkin(QStringLiteral("phantom"));
    for (const QString &loaded : { QString(), QStringLiteral("graphite") }) {
        QVERIFY(fixture.app->changeSkin(loaded));
        QCOMPARE(fixture.app->loadedSkinName(), loaded);
        QVERIFY(!fixture.app->isDarkSkinLoaded());
        QVERIFY(!SkinTileHost::isDarkSkin());
    }
}

void TestTitleBar::maximizeTooltipFollowsWindowState()
{
    TitleBarFixture fixture;
    fixture.show(800);
    KSvgPushButton *maximize = fixture.bar->maximizeButton();
    QCOMPARE(maximize->toolTip(), QStringLiteral("Maximum size"));
    fixture.window().setWindowState(Qt::WindowMaximized);
    // Compared at once, without waiting: the bar has to react during the state change itself.
    QCOMPARE(maximize->toolTip(), QStringLiteral("Restore size"));
    QCOMPARE(maximize->iconName(), QStringLiteral("outWndRestore"));
    // A skin switch reaches the title bar and its buttons in no fixed order; the button's own
    // reload afterwards must still show the restore icon.
    skin::KEvent skinChanged;
    // sendEvent() delivers before it returns, which fixes the order tested: first the bar, then
    // the button. The window is still maximised, so the button's reload must not bring the
    // maximise icon back.
    QCoreApplication::sendEvent(fixture.bar, &skinChanged);
    QCoreApplication::sendEvent(maximize, &skinChanged);
    QCOMPARE(maximize->iconName(), QStringLiteral("outWndRestore"));
    QCOMPARE(maximize->iconMode(), 10);
    fixture.window().setWindowState(Qt::WindowNoState);
    QCOMPARE(maximize->toolTip(), QStringLiteral("Maximum size"));
}

void TestTitleBar::windowButtonsReachTheWindow()
{
    TitleBarFixture fixture;
    fixture.show(800);
    HostWindow &window = fixture.window();
    QTest::mouseClick(fixture.bar->minimizeButton(), Qt::LeftButton);
    QVERIFY(window.isMinimized());
    // Back to a normal, shown window, so that the next click starts from neither the minimised nor
    // the maximised state.
    window.showNormal();
    QTest::mouseClick(fixture.bar->maximizeButton(), Qt::LeftButton);
    QVERIFY(window.isMaximized());
    QCOMPARE(fixture.bar->maximizeButton()->toolTip(), QStringLiteral("Restore size"));
    // The same button works both ways: with the window maximised, its request restores it.
    QTest::mouseClick(fixture.bar->maximizeButton(), Qt::LeftButton);
    QVERIFY(!window.isMaximized());
    QCOMPARE(fixture.bar->maximizeButton()->toolTip(), QStringLiteral("Maximum size"));
}

// A bar on a frame that never connected it changes nothing by itself: each button only sends
// its request.
void TestTitleBar::unconnectedBarOnlyAsks()
{
    TitleBarFixture fixture;
    fixture.show(800);
    // The host window owns this second bar too. It is in no layout, so it gets its width by hand,
    // while its height is already fixed by initUI().
    auto *bar = new PMultiTitleBar(*fixture.context, &fixture.control, &fixture.window());
    bar->initUI();
    bar->resize(800, bar->height());
    bar->show();
    QSignalSpy minimize(bar, &PTitleBar::minimizeRequested);
    QSignalSpy maximize(bar, &PTitleBar::maximizeRequested);
    QSignalSpy close(bar, &PTitleBar::closeRequested);
    QTest::mouseClick(bar->minimizeButton(), Qt::LeftButton);
    QTest::mouseClick(bar->maximizeButton(), Qt::LeftButton);
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    QCOMPARE(minimize.count(), 1);
    QCOMPARE(maximize.count(), 1);
    QCOMPARE(close.count(), 1);
    QVERIFY(!fixture.window().isMinimized());
    QVERIFY(!fixture.window().isMaximized());
    // No veto means that the close check never ran, so the click did not even attempt a close.
    QCOMPARE(fixture.window().vetoes, 0);
    QVERIFY(fixture.window().isVisible());
}

// The logo is set when a bar is first shown, for the second bar of the process as for the first.
void TestTitleBar::everyBarGetsItsLogo()
{
    // The first fixture is gone before the second is built, as Qt allows one application at a
    // time. Static state does survive from round to round, so a logo set only once per process
    // would be missing from the second bar.
    for (int round = 0; round < 2; ++round) {
        TitleBarFixture fixture;
        fixture.show(800);
        QVERIFY2(!fixture.bar->logoLabel()->pixmap(Qt::ReturnByValue).isNull(),
                 qPrintable(QStringLiteral("bar %1").arg(round + 1)));
    }
}

void TestTitleBar::spaceIsSwallowed_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("more button") << "more";
    QTest::newRow("window") << "window";
}

void TestTitleBar::spaceIsSwallowed()
{
    QFETCH(QString, target);
    TitleBarFixture fixture;
    fixture.show(800);
    QSignalSpy clicks(fixture.bar->moreButton(), &QAbstractButton::clicked);
    QWidget *receiver
        = target == "more" ? static_cast<QWidget *>(fixture.bar->moreButton()) : &fixture.window();
    // A precaution: if Space did click the button, the menu it opened would otherwise block the
    // test instead of letting it fail.
    closeMenusSoon();
    QTest::keyClick(receiver, Qt::Key_Space);
    // Sent to the button, A is not used there and travels up through the parents to the window; in
    // the other row it arrives directly. Either way the window counts one key press, and a Space
    // that slipped through would make it two.
    QTest::keyClick(receiver, Qt::Key_A);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!fixture.bar->moreMenu());
    // Other keys still get through to the window.
    QCOMPARE(fixture.window().keyPresses, 1);
}

void TestTitleBar::captionHitTest_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("caption");
    QTest::newRow("logo") << "logo" << true;
    QTest::newRow("title") << "title" << true;
    QTest::newRow("free space") << "free" << true;
    QTest::newRow("minimise") << "minimize" << false;
    QTest::newRow("maximise") << "maximize" << false;
    QTest::newRow("close") << "close" << false;
    QTest::newRow("more") << "more" << false;
}

void TestTitleBar::captionHitTest()
{
    QFETCH(QString, part);
    QFETCH(bool, caption);
    TitleBarFixture fixture;
    fixture.show(1000);
    QWidget *target = partNamed(fixture.bar, part);
    const QPoint point = target->mapToGlobal(pointIn(fixture.bar, part));
    // Confirms that the target is the topmost child at this point; otherwise the hit test could be
    // answering for another widget.
    QCOMPARE(fixture.window().childAt(fixture.window().mapFromGlobal(point)), target);
    long result = 0;
    // The return value says whether the point was claimed. The result code is checked only for
    // caption parts, since for the buttons nothing is claimed.
    QCOMPARE(skin::KSApplication::hitTest(&fixture.window(), point, nullptr, &result), caption);
    if (caption)
        QCOMPARE(result, skin::KSApplication::kHitCaption);
}

void TestTitleBar::pressMovesOnlyByTheCaption_data()
{
    // Shares the rows, so what counts as caption for the hit test is also what a press may move
    // the window by.
    captionHitTest_data();
}

void TestTitleBar::pressMovesOnlyByTheCaption()
{
    QFETCH(QString, part);
    QFETCH(bool, caption);
    TitleBarFixture fixture;
    fixture.show(1000);
    // In the close row the release completes a click. Refusing the close keeps the window open
    // until the test ends.
    fixture.window().acceptClose = false;
    QWidget *target = partNamed(fixture.bar, part);
    PressProbe probe;
    target->installEventFilter(&probe);
    // The application takes a left press on the caption for a window move and keeps it from
    // the widget; a press on a button must reach the button.
    const QPoint point = pointIn(fixture.bar, part);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(probe.presses, caption ? 0 : 1);
    // Logo, title and the bar itself are not buttons, so the cast gives null and the check is
    // skipped for them.
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        QVERIFY(button->isDown());
    // The release on the more button opens its menu and does not return until that is closed, so
    // the timer must already be running.
    closeMenusSoon();
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
}

void TestTitleBar::moreMenuIsBuiltOnce()
{
    TitleBarFixture fixture;
    fixture.show(800);
    RedDotTipPushButton *more = fixture.bar->moreButton();
    QCOMPARE(more->property("qtspyName").toString(), QStringLiteral("PMultiTitleBar_MoreMenu"));
    QCOMPARE(more->toolTip(), QStringLiteral("ToolMenu"));
    QCOMPARE(more->size(), QSize(28, 28));
    // The menu does not exist until the first click asks for it.
    QVERIFY(!fixture.bar->moreMenu());

    closeMenusSoon();
    more->click();
    PvTitleMoreMenu *menu = fixture.bar->moreMenu();
    QVERIFY(menu);
    QCOMPARE(more->menu(), static_cast<QMenu *>(menu));
    QCOMPARE(menu->property("qtspyName").toString(),
             QStringLiteral("PCommonTitleBar_PvTitleMoreMenu"));
    // The first click also creates the version label, without the delayed initialisation that
    // versionChangesBadge goes through.
    QVERIFY(fixture.bar->versionChangesLabel());

    closeMenusSoon();
    more->click();
    QCOMPARE(fixture.bar->moreMenu(), menu);
    // Comparing the pointer alone would miss a second menu created beside the first, so the
    // button's children are counted as well.
    QCOMPARE(more->findChildren<PvTitleMoreMenu *>().size(), 1);
}

void TestTitleBar::versionChangesBadge()
{
    // The stored mark of -1 is what makes the badge appear. When the label reports that it was
    // hidden, the badge comes on and the mark becomes 0; the badge later goes out by itself.
    TitleBarFixture fixture(-1);
    fixture.show(800);
    QVERIFY(!fixture.bar->versionChangesLabel());
    emit fixture.control.viewDelayInit();
    PvVersionChangesLabel *label = fixture.bar->versionChangesLabel();
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), static_cast<QWidget *>(&fixture.window()));

    RedDotTipPushButton *more = fixture.bar->moreButton();
    QVERIFY(!more->showRedDot());
    // The test emits the label's signal itself, so it does not depend on how or when the label
    // really hides.
    emit label->signal_hid();
    QVERIFY(more->showRedDot());
    QCOMPARE(fixture.storedNewVersionPhoto(), 0);
    QTRY_VERIFY(!more->showRedDot());

    // Once the mark is cleared, a later hide leaves the badge alone.
    emit label->signal_hid();
    // Can be checked at once: the first time, the badge was already on as soon as the signal had
    // been handled.
    QVERIFY(!more->showRedDot());
}

// Code 0 comes from the quit that follows an accepted close, 7 only from the test's own guard
// timer, so the exit code tells which of them ended the loop.
void TestTitleBar::closeQuitsOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("accepted") << true << 0;
    QTest::newRow("refused") << false << 7;
}

void TestTitleBar::closeQuitsOnlyWhenAccepted()
{
    QFETCH(bool, accept);
    QFETCH(int, exitCode);
    TitleBarFixture fixture;
    fixture.show(800);
    fixture.window().acceptClose = accept;
    // A refused close must leave the loop running; a later code of our own then ends it.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    // The click is queued so that it happens inside exec(): a quit requested before the loop runs
    // would be lost. The guard starts only after the click. If the close was accepted, the loop
    // ends before the 100 ms are up; if refused, the guard ends it with 7.
    QTimer::singleShot(0, [&fixture, &guard] {
        fixture.bar->closeButton()->click();
        guard.start(100);
    });
    const int result = QCoreApplication::exec();
    guard.stop();
    QCOMPARE(result, exitCode);
    QCOMPARE(fixture.window().isVisible(), !accept);
    // The window's close check ran first (the frame refuses by default and reports the veto).
    QCOMPARE(fixture.window().vetoes, 1);
}

// Creates no application of its own. Each fixture makes a PhotoApplication, and a second
// application object beside it is not allowed.
QTEST_APPLESS_MAIN(TestTitleBar)

#include "tst_titlebar.moc"
