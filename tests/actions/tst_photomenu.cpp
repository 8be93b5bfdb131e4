/*
 * Checks the work shared between PhotoMenu and PhotoStyle: which drawing requests a paint makes,
 * the sizes and insets the style gives a menu, and which skin option the items use. A style that
 * records requests instead of drawing them is installed before each test, and its log shows order
 * and content. The separator test bypasses that log and examines real pixels. Skin options come
 * from a plain style host, so the expected option objects can be compared by address.
 */
#include "actions/PhotoMenu.h"
#include "platform/suite/DpiScale.h"
#include "resources/BuiltinResources.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/SkinStyleOptionMenuItem.h"
#include "tests/skin/support/PlainStyleHost.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

namespace {

// Notes the requests of a menu's paint and which item option they carried.
class RecordingStyle : public PhotoStyle
{
public:
    using PhotoStyle::PhotoStyle;

    // One drawing request: the part or item text, the item option passed along, whether the
    // disabled colour is fixed, and the newer flag found on the widget at that moment.
    struct Request
    {
        QString what;
        skin::KSkinOptionMenuItem *skinOption;
        bool fixedColour;
        bool newer;
    };
    // Mutable because the drawing methods of QStyle are const.
    mutable QList<Request> requests;

    // This and the next two overrides only take a note and do not call the base class, so panel,
    // frame and items leave no pixels in the canvas.
    void drawSkinMenuPanel(const QStyleOption *option, QPainter *, const QWidget *) const override
    {
        note(QStringLiteral("panel"), option, nullptr);
    }
    void drawSkinMenuFrame(const QStyleOption *option, QPainter *, const QWidget *) const override
    {
        note(QStringLiteral("frame"), option, nullptr);
    }
    void drawSkinMenuItem(const QStyleOption *option, QPainter *,
                          const QWidget *widget) const override
    {
        // An item is logged under its own text, which lets the expected order name the entries
        // directly.
        note(static_cast<const QStyleOptionMenuItem *>(option)->text, option, widget);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The empty area has no skin method of its own here, so it is caught by its control
        // element. It is noted without an option and, like all other elements, still passed to
        // PhotoStyle.
        if (element == CE_MenuEmptyArea)
            requests.append({ QStringLiteral("empty area"), nullptr, false, false });
        PhotoStyle::drawControl(element, option, painter, widget);
    }

private:
    void note(const QString &what, const QStyleOption *option, const QWidget *widget) const
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        const SkinStyleOptionMenuItem record = SkinStyleOptionMenuItem::from(*item);
        // The flag is read from the widget, not from the option, so the menu has to carry the
        // current action's value while that item is drawn. Panel and frame pass no widget and are
        // noted as false.
        requests.append({ what, record.skinOption, record.fixedDisabledColour,
                          widget && widget->property("itIsNewer").toBool() });
    }
};

} // namespace

class TestPhotoMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void paintRequestsPanelFrameItemsThenEmptyArea();
    void panelWidthMetric_data();
    void panelWidthMetric();
    void menuItemSize();
    void separatorInsetUnlessPhotoMenuFlag_data();
    void separatorInsetUnlessPhotoMenuFlag();
    void itemOptionFallsBackToZqMenu_data();
    void itemOptionFallsBackToZqMenu();
    void skinChangeReloadsArrowIconAndIsTaken();

private:
    PlainStyleHost m_host;
    RecordingStyle *m_style = nullptr;
};

// Gives each test a new style and an empty request log. The host is current only while the style
// is constructed. QApplication owns the style from setStyle() on; m_style is just a way to reach
// it.
void TestPhotoMenu::init()
{
    registerBuiltinResources();
    setDpiScaleFactorOverride(1.0);
    PhotoStyleHost::setCurrent(&m_host);
    m_style = new RecordingStyle;
    PhotoStyleHost::setCurrent(nullptr);
    QApplication::setStyle(m_style);
}

void TestPhotoMenu::cleanup()
{
    // Replacing the application style deletes the recording one, so m_style must not be used again
    // until init() has set it.
    QApplication::setStyle(QStringLiteral("fusion"));
    setDpiScaleFactorOverride(0);
}

void TestPhotoMenu::paintRequestsPanelFrameItemsThenEmptyArea()
{
    PhotoMenu menu;
    menu.addAction(QStringLiteral("First"));
    QAction *second = menu.addAction(QStringLiteral("Second"));
    second->setProperty("itIsNewer", true);
    // The menu is never shown, so nothing else gives it its size.
    menu.resize(menu.sizeHint());
    QImage canvas(menu.size(), QImage::Format_ARGB32_Premultiplied);
    // Cleared just before rendering, so that requests made during construction or sizing do not
    // count.
    m_style->requests.clear();
    // Rendering a hidden widget through its shadow effect paints nothing; the shadow is not
    // what this test looks at.
    menu.setGraphicsEffect(nullptr);
    menu.render(&canvas);

    QStringList order;
    for (const RecordingStyle::Request &request : qAsConst(m_style->requests))
        order << request.what;
    QCOMPARE(order, QStringList({ "panel", "frame", "First", "Second", "empty area" }));
    // The first four requests are panel, frame and the two items. The fifth, the empty area,
    // carries no option and is left out of this check.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_style->requests.at(i).skinOption, m_host.root.zqMenu());
        QVERIFY(m_style->requests.at(i).fixedColour);
    }
    // The action's own flag reaches the style through the menu.
    QVERIFY(!m_style->requests.at(2).newer);
    QVERIFY(m_style->requests.at(3).newer);
    QCOMPARE(m_host.root.zqMenu()->bg().alpha(), 255);
}

void TestPhotoMenu::panelWidthMetric_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    // At a factor of 1.5 the width of 8 becomes 12 for a PhotoMenu, while another skin menu keeps
    // 8.
    QTest::newRow("photo menu: scaled") << 0 << 12;
    QTest::newRow("other skin menu: fixed") << 1 << 8;
}

void TestPhotoMenu::panelWidthMetric()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    // Replaces the 1.0 from init(), at which both kinds of menu would give 8 and the rows could
    // not be told apart.
    setDpiScaleFactorOverride(1.5);
    std::unique_ptr<QMenu> menu;
    if (kind == 0)
        menu = std::make_unique<PhotoMenu>();
    else
        menu = std::make_unique<skin::KMenu>(true);
    QCOMPARE(m_style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu.get()), width);
}

void TestPhotoMenu::menuItemSize()
{
    PhotoMenu menu;
    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.menuHasCheckableItems = false;
    item.maxIconWidth = 0;
    item.text = QStringLiteral("Copy");
    // The contents size is passed in and stays the same, so the differences below come from the
    // style's own additions and not from the text width.
    const QSize contents(50, 20);
    const QSize plain = m_style->sizeFromContents(QStyle::CT_MenuItem, &item, contents, &menu);
    // Left margin 8, no column, contents, right margin 8; every item 32 + 4 high.
    QCOMPARE(plain, QSize(8 + 50 + 8, 36));
    // The tab separates the label from the shortcut. Shortcut and submenu arrow together add 12 +
    // 12 + 16 = 40, taking the width from 66 to 106.
    item.text = QStringLiteral("Copy\tCtrl+C");
    item.menuItemType = QStyleOptionMenuItem::SubMenu;
    const QSize full = m_style->sizeFromContents(QStyle::CT_MenuItem, &item, contents, &menu);
    QCOMPARE(full.width() - plain.width(), 12 + 12 + 16);
    QCOMPARE(full.height(), 36);
    // One checkable entry gives each item of the menu a check column: 16 + 6 = 22 more, so 106
    // becomes 128.
    item.menuHasCheckableItems = true;
    QCOMPARE(m_style->sizeFromContents(QStyle::CT_MenuItem, &item, contents, &menu).width()
                 - full.width(),
             16 + 6);
}

void TestPhotoMenu::separatorInsetUnlessPhotoMenuFlag_data()
{
    QTest::addColumn<bool>("otherWidget");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("photo menu: inset by 8") << false << 8 << 192;
    // Both rows expect the same inset: a styleFlag set on a widget that is not the menu must not
    // change how the separator is drawn.
    QTest::newRow("a flag on another widget is not read") << true << 8 << 192;
}

void TestPhotoMenu::separatorInsetUnlessPhotoMenuFlag()
{
    QFETCH(bool, otherWidget);
    QFETCH(int, left);
    QFETCH(int, right);
    PhotoMenu menu;
    QWidget other;
    other.setProperty("styleFlag", true);
    SkinStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 200, 10);
    option.menuItemType = QStyleOptionMenuItem::Separator;
    option.skinOption = m_host.root.zqMenu();
    // A colour that nothing else on the transparent canvas has, so the scan below finds the
    // separator alone.
    option.skinOption->setSeparator(QColor(9, 99, 199));
    QImage canvas(200, 10, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // The qualified call goes past the recording override, which would only take a note, to the
    // method that really draws.
    m_style->PhotoStyle::drawSkinMenuItem(&option, &painter,
                                          otherWidget ? &other : static_cast<QWidget *>(&menu));
    painter.end();
    // Scans the middle row of the 10 pixel high item; -1 means that no separator pixel was found.
    // Both ends are inclusive: columns 8 to 192 are painted, which leaves 0 to 7 and 193 to 199
    // clear.
    int first = -1;
    int last = -1;
    for (int x = 0; x < 200; ++x) {
        if (canvas.pixelColor(x, 5) == QColor(9, 99, 199)) {
            last = x;
            if (first < 0)
                first = x;
        }
    }
    QCOMPARE(first, left);
    QCOMPARE(last, right);
}

void TestPhotoMenu::itemOptionFallsBackToZqMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    QTest::newRow("empty name") << QString() << false;
    QTest::newRow("no such option") << QStringLiteral("MouseRightMenuItem") << false;
    // Covers a name that belongs to an option of another kind; it must lead to the fallback and
    // not be used as a menu item option.
    QTest::newRow("not a menu-item option") << QStringLiteral("ZqNavTab") << false;
    QTest::newRow("dark menu") << QStringLiteral("ZqMenu_Black") << true;
}

void TestPhotoMenu::itemOptionFallsBackToZqMenu()
{
    QFETCH(QString, name);
    QFETCH(bool, dark);
    PhotoMenu menu;
    menu.setMenuItemOption(name);
    // The cast gives both branches of the conditional the same pointer type. Only the dark row
    // expects its own option; the other three names must end at zqMenu().
    skin::KSkinOptionMenuItem *expected = dark
        ? static_cast<skin::KSkinOptionMenuItem *>(m_host.root.zqMenu_Black())
        : m_host.root.zqMenu();
    QCOMPARE(menu.menuItemOption(), expected);
}

void TestPhotoMenu::skinChangeReloadsArrowIconAndIsTaken()
{
    PhotoMenu menu;
    QVERIFY(!menu.property("arrowIcon").value<QIcon>().isNull());
    // The constructor has already loaded an icon, so it is cleared first; an icon found afterwards
    // can only come from handling the event.
    menu.setProperty("arrowIcon", QIcon());
    skin::KEvent changed;
    // sendEvent() returns what the receiver's handler returned, so this checks that the menu
    // reports the skin change as handled.
    QVERIFY(QCoreApplication::sendEvent(&menu, &changed));
    const QIcon arrow = menu.property("arrowIcon").value<QIcon>();
    QVERIFY(!arrow.isNull());
    // A QIcon can be non-null although its image cannot be loaded, so a pixmap is requested as
    // well.
    QVERIFY(!arrow.pixmap(QSize(16, 16)).isNull());
}

QTEST_MAIN(TestPhotoMenu)
#include "tst_photomenu.moc"
