/*
 * Checks where PhotoStyle gets its data from and where it sends paint requests. A fake host
 * supplies the resource loader, a null option table and a skins folder. For routing, a test hands
 * the style an element id with a chosen option, then looks at a spy subclass, which notes the
 * painter reached, and at a recording base style, which notes what was passed down. The announced
 * host is shared by the whole process, so the test that sets one withdraws it again.
 */
#include "platform/suite/KStyleFactory.h"
#include "platform/suite/UiLanguages.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/style/PhotoStyleHost.h"

#include <QCommonStyle>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// A base style that notes every element that reaches it, and paints it so that a painted
// element shows on the canvas.
class RecordingStyle : public QCommonStyle
{
public:
    // Both lists are mutable because the draw overrides are const and still have to note what they
    // get.
    mutable QList<uint> controls;
    mutable QList<uint> primitives;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        controls << uint(element);
        QCommonStyle::drawControl(element, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *) const override
    {
        // Noted even without an option; only the fill needs one, for its rectangle. The fill is
        // opaque red, so any request that arrives with a non-empty rectangle leaves pixels with a
        // non-zero alpha.
        primitives << uint(element);
        if (option)
            painter->fillRect(option->rect, Qt::red);
    }
};

// Notes which own painter each request reached and whether it came with an option.
class SpyStyle : public PhotoStyle
{
public:
    using PhotoStyle::PhotoStyle;
    // Empty until a painter runs, then the name of the last one that ran.
    mutable QString painter;
    mutable bool hadOption = false;

// Each override stores its own name through #method, so a data row can name the painter it expects
// by the function's name. Nothing is painted.
#define PHOTO_SPY(method)                                                                          \
    void method(const QStyleOption *option, QPainter *, const QWidget *) const override            \
    {                                                                                              \
        painter = QStringLiteral(#method);                                                         \
        hadOption = option != nullptr;                                                             \
    }
    PHOTO_SPY(drawSkinPushButton)
    PHOTO_SPY(drawSkinUnderlineButton)
    PHOTO_SPY(drawSkinTabButton)
    PHOTO_SPY(drawSkinCheckLabel)
    PHOTO_SPY(drawSkinMenuPanel)
    PHOTO_SPY(drawSkinMenuFrame)
    PHOTO_SPY(drawSkinMenuItem)
#undef PHOTO_SPY
};

class FakeHost : public PhotoStyleHost
{
public:
    PhotoSkinResourceLoader loader { QString(), 1.99 };
    QString skinsPath = QStringLiteral("/nonexistent/skins");
    // Every kind asked for, in order and with repeats, so a test can check how often the style
    // asked as well as for what.
    QList<int> askedKinds;

    PhotoOptionRoot *skinTable() override { return nullptr; }
    PhotoSkinResourceLoader *skinResourceLoader() override { return &loader; }
    QString skinsFolderPath(int kind) override
    {
        askedKinds << kind;
        return skinsPath;
    }
};

// Which option class a data row hands to the style. It is unscoped and travels through the table
// as an int, which needs no metatype registration.
enum OptionKind { NoOption, PlainOption, ButtonOption, MenuItemOption };

// Builds a default option of the asked class. The class matters more than the contents, since
// qstyleoption_cast decides by the type and version that each constructor sets. NoOption and
// unknown values give null.
std::unique_ptr<QStyleOption> makeOption(int kind)
{
    switch (kind) {
    case PlainOption:
        return std::make_unique<QStyleOption>();
    case ButtonOption:
        return std::make_unique<QStyleOptionButton>();
    case MenuItemOption:
        return std::make_unique<QStyleOptionMenuItem>();
    default:
        return nullptr;
    }
}

} // namespace

class TestPhotoStyle : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesStyleOverDefault();
    void factoryStyleTakesTheAnnouncedHost();
    void membersComeFromHost();
    void withoutHostMembersStayEmpty();
    void styleWithoutSkinLeavesBundlesAlone();
    void ownElementsReachTheirPainters_data();
    void ownElementsReachTheirPainters();
    void kPushButtonIdFromPlainButtonGoesToBase();
    void otherElementsGoToBase();
    void toolButtonPanelIsNeverPainted_data();
    void toolButtonPanelIsNeverPainted();
};

void TestPhotoStyle::factoryMakesStyleOverDefault()
{
    QVERIFY(KStyleFactory::keys().contains(QStringLiteral("PhotoStyle")));
    std::unique_ptr<QStyle> made(KStyleFactory::create(QStringLiteral("PhotoStyle")));
    auto *style = qobject_cast<PhotoStyle *>(made.get());
    QVERIFY(style);
    QVERIFY(style->baseStyle());
    // Qt's style factory names a style after its key in lower case, so this name means the base is
    // Fusion.
    QCOMPARE(style->baseStyle()->objectName(), QStringLiteral("fusion"));
}

// Made by name, the style can only find the host the application announced.
void TestPhotoStyle::factoryStyleTakesTheAnnouncedHost()
{
    FakeHost host;
    PhotoStyleHost::setCurrent(&host);
    std::unique_ptr<QStyle> made(KStyleFactory::create(QStringLiteral("PhotoStyle")));
    // Withdrawn before the check, so the loader compared below must have been taken while the
    // style was being made, not looked up later. The host is also declared before the style and so
    // outlives it.
    PhotoStyleHost::setCurrent(nullptr);
    auto *style = qobject_cast<PhotoStyle *>(made.get());
    QVERIFY(style);
    QCOMPARE(style->resourceLoader(), &host.loader);
}

void TestPhotoStyle::membersComeFromHost()
{
    FakeHost host;
    PhotoStyle style(&host);

    QCOMPARE(style.resourceLoader(), &host.loader);
    QCOMPARE(style.optionRoot(), nullptr);
    // Comparing the whole list proves the folder was asked for exactly once, with kind 0.
    QCOMPARE(host.askedKinds, QList<int> { 0 });
    QCOMPARE(style.skinsFolder().path(), host.skinsPath);
    QVERIFY(style.skinName().isEmpty());
    // value(0) gives a default entry instead of reading out of range when the list is empty.
    QCOMPARE(style.uiLanguage(), uiLanguages().value(0));
}

// No host is passed in, so the pointers must come out as null rather than unset.
void TestPhotoStyle::withoutHostMembersStayEmpty()
{
    PhotoStyle style;
    QCOMPARE(style.resourceLoader(), nullptr);
    QCOMPARE(style.optionRoot(), nullptr);
    QVERIFY(style.skinName().isEmpty());
}

void TestPhotoStyle::styleWithoutSkinLeavesBundlesAlone()
{
    // A bundle registered from the skins folder itself, where an empty skin name would point.
    QTemporaryDir skins;
    QVERIFY(skins.isValid());
    const QString bundle = skins.filePath(QStringLiteral("default.rcc"));
    // The bundle is copied so that it lies directly in the temporary skins folder, the same path
    // the host reports below.
    QVERIFY(QFile::copy(QStringLiteral(PHOTO_BUNDLE_RCC), bundle));
    QVERIFY(QResource::registerResource(bundle));

    FakeHost host;
    host.skinsPath = skins.path();
    // Runs the constructor and the destructor back to back, as either one could touch registered
    // bundles.
    delete new PhotoStyle(&host);

    // This path resolves only while the bundle is registered, so it shows that the style's short
    // life left it in place.
    QVERIFY(QFile::exists(QStringLiteral(":/phantom/1x/test-late.svg")));
    // Must come before the temporary folder is removed at the end of the scope. It returns false
    // for a bundle that is no longer registered, so it checks the registration a second time.
    QVERIFY(QResource::unregisterResource(bundle));
}

// Each row gives an element, the class of the option sent with it, the painter that must run and
// whether that painter still sees an option. The painter is always reached; an option of an
// unsuitable class arrives as null.
void TestPhotoStyle::ownElementsReachTheirPainters_data()
{
    using namespace PhotoStyleElement;
    QTest::addColumn<bool>("primitive");
    QTest::addColumn<uint>("element");
    QTest::addColumn<int>("optionKind");
    QTest::addColumn<QString>("painter");
    QTest::addColumn<bool>("hadOption");

    QTest::newRow("push button") << false << uint(CE_SkinPushButton) << int(ButtonOption)
                                 << "drawSkinPushButton" << true;
    // A QStyleOptionMenuItem is no button option, so drawSkinPushButton must still run but get
    // null, hence the false at the end.
    QTest::newRow("push button, menu-item option")
        << false << uint(CE_SkinPushButton) << int(MenuItemOption) << "drawSkinPushButton" << false;
    QTest::newRow("underline button") << false << uint(CE_SkinUnderlineButton) << int(ButtonOption)
                                      << "drawSkinUnderlineButton" << true;
    QTest::newRow("tab button, plain option")
        << false << uint(CE_SkinTabButton) << int(PlainOption) << "drawSkinTabButton" << false;
    QTest::newRow("check label") << false << uint(CE_SkinCheckLabel) << int(ButtonOption)
                                 << "drawSkinCheckLabel" << true;
    QTest::newRow("menu item") << false << uint(CE_SkinMenuItem) << int(MenuItemOption)
                               << "drawSkinMenuItem" << true;
    QTest::newRow("menu item, button option")
        << false << uint(CE_SkinMenuItem) << int(ButtonOption) << "drawSkinMenuItem" << false;
    QTest::newRow("menu frame") << true << uint(PE_SkinMenuFrame) << int(MenuItemOption)
                                << "drawSkinMenuFrame" << true;
    QTest::newRow("menu panel takes any option as given")
        << true << uint(PE_SkinMenuPanel) << int(PlainOption) << "drawSkinMenuPanel" << true;
}

void TestPhotoStyle::ownElementsReachTheirPainters()
{
    QFETCH(bool, primitive);
    QFETCH(uint, element);
    QFETCH(int, optionKind);
    // Kept as a raw pointer to read the record afterwards. It is never deleted here and is read
    // only while the style built on it is alive.
    auto *base = new RecordingStyle;
    SpyStyle style(nullptr, base);
    const std::unique_ptr<QStyleOption> option = makeOption(optionKind);
    QImage canvas(8, 8, QImage::Format_ARGB32);
    QPainter painter(&canvas);

    // The ids travel as uint and are cast back here, since the skin's own ids are not among Qt's
    // enumerators.
    if (primitive)
        style.drawPrimitive(QStyle::PrimitiveElement(element), option.get(), &painter);
    else
        style.drawControl(QStyle::ControlElement(element), option.get(), &painter);

    QTEST(style.painter, "painter");
    QTEST(style.hadOption, "hadOption");
    // Both lists must stay empty: an element the style paints itself must not reach the base as
    // well, neither whole nor in parts.
    QVERIFY(base->controls.isEmpty());
    QVERIFY(base->primitives.isEmpty());
}

// The id alone does not claim a request for the skin. Here it comes with a plain QPushButton and
// an ordinary button option, and the style has to pass it down once, under the same id.
void TestPhotoStyle::kPushButtonIdFromPlainButtonGoesToBase()
{
    auto *base = new RecordingStyle;
    PhotoStyle style(nullptr, base);
    QPushButton button;
    QStyleOptionButton option;
    option.initFrom(&button);
    QImage canvas(8, 8, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    style.drawControl(PhotoStyleElement::CE_KPushButton, &option, &painter, &button);
    QCOMPARE(base->controls, QList<uint> { uint(PhotoStyleElement::CE_KPushButton) });
}

void TestPhotoStyle::otherElementsGoToBase()
{
    auto *base = new RecordingStyle;
    PhotoStyle style(nullptr, base);
    QStyleOption option;
    option.rect = QRect(0, 0, 8, 8);
    QImage canvas(8, 8, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    style.drawControl(QStyle::CE_FocusFrame, &option, &painter);
    // Whole lists are compared after both calls, so each request must arrive exactly once and
    // neither may cause a further one in the base.
    QCOMPARE(base->primitives, QList<uint> { uint(QStyle::PE_FrameFocusRect) });
    QCOMPARE(base->controls, QList<uint> { uint(QStyle::CE_FocusFrame) });
}

void TestPhotoStyle::toolButtonPanelIsNeverPainted_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("idle") << int(QStyle::State_Enabled);
    QTest::newRow("hovered") << int(QStyle::State_Enabled | QStyle::State_MouseOver);
    QTest::newRow("pressed") << int(QStyle::State_Enabled | QStyle::State_Sunken);
    QTest::newRow("checked") << int(QStyle::State_Enabled | QStyle::State_On);
}

void TestPhotoStyle::toolButtonPanelIsNeverPainted()
{
    QFETCH(int, state);
    auto *base = new RecordingStyle;
    PhotoStyle style(nullptr, base);
    QToolButton button;
    QStyleOptionToolButton option;
    option.initFrom(&button);
    // initFrom fills in the rectangle and state from the button, so the values for this row have
    // to be set after it.
    option.rect = QRect(0, 0, 16, 16);
    option.state = QStyle::State(state);
    // Paints the tool button panel on a fresh canvas and tells whether any pixel was touched. It
    // takes a QStyle reference so the same check runs on the style and on its base.
    const auto painted = [&option, &button](const QStyle &painterStyle) {
        QImage canvas(16, 16, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels; without this fill, leftovers could count as
        // painted.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painterStyle.drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, &button);
        // Ends painting before the pixels are read.
        painter.end();
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (qAlpha(canvas.pixel(x, y)) != 0)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(!painted(style));
    // Checked before the base is painted directly below, because that call adds an entry to this
    // same list.
    QVERIFY(base->primitives.isEmpty());
    // The base alone paints the same request, so the empty canvas above is the style's doing.
    QVERIFY(painted(*base));
}

// Supplies the QApplication that the widgets in these tests need. The moc include has to follow
// the class, as Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestPhotoStyle)
#include "tst_photostyle.moc"
