/*
 * Runs PhotoStyle::loadSkinFolder() over skin folders on disk and checks what is left in three
 * places: the host's option tree, the registered resources, and the skin names that style and
 * loader report. Each test builds its own Fixture, which supplies the skins folder, the host and
 * the style, loads a skin by its folder name and reads the options back through value() or
 * colour(). An empty name means reset. A failed load has to leave the skin in force untouched, so
 * several tests load the alpha skin first and look for its traces afterwards.
 */
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/resources/KResourcePreload.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"

#include <QFile>
#include <QLinearGradient>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The two bundles use prefixes of their own, so the existence of a path tells which bundle is
// registered.
const QString kAlphaDot = QStringLiteral(":/alpha/1x/dot.svg");
const QString kBrokenDot = QStringLiteral(":/broken/1x/dot.svg");
const QColor kGlanceDefault(26, 26, 26);
// The value #010203 of the theme texts below; change both together.
const QColor kAlphaBackground(0x01, 0x02, 0x03);

QString themeOf(const QString &styles)
{
    return QStringLiteral("<skin><theme>") + styles + QStringLiteral("</theme></skin>");
}

QString glanceStyle(const QString &children)
{
    return QStringLiteral("<style class=\"GlanceView\">") + children + QStringLiteral("</style>");
}

const QString kAlphaTheme
    = themeOf(glanceStyle(QStringLiteral("<color name=\"bg\" value=\"#010203\"/>")));

// Owns the option tree and the loader it hands out, so both live as long as the host. With
// withLoader off it returns null instead, while the loader object still exists and can be
// inspected.
class FakeHost : public PhotoStyleHost
{
public:
    PhotoOptionRoot *skinTable() override { return &root; }
    PhotoSkinResourceLoader *skinResourceLoader() override
    {
        return withLoader ? &loader : nullptr;
    }
    // The argument is ignored: whatever is asked for, the answer is the one folder of this test.
    QString skinsFolderPath(int) override { return skinsFolder; }

    PhotoOptionRoot root;
    PhotoSkinResourceLoader loader { QString(), 1.99 };
    QString skinsFolder;
    bool withLoader = true;
};

// A skins folder of its own, and a style over it that takes the host's option tree and loader.
class Fixture
{
public:
    // The host is filled in before the style is built over it. A given skinsFolder only redirects
    // the host; addSkin() by name still writes to the temporary folder.
    explicit Fixture(const QString &skinsFolder = QString(), bool withLoader = true)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("skins"));
        host.skinsFolder = skinsFolder.isEmpty() ? skinsPath() : skinsFolder;
        host.withLoader = withLoader;
        style = std::make_unique<PhotoStyle>(&host);
    }

    QString root() const { return m_dir.path(); }
    QString skinsPath() const { return m_dir.filePath(QStringLiteral("skins")); }

    // A skin folder below folder with the theme text (none when null) and the bundle file (none
    // when empty) as its default.rcc.
    // A null theme writes no theme file; the bytes go as they are, which need not be UTF-8.
    static bool addSkin(const QString &folder, const QByteArray &theme,
                        const QString &bundle = QString())
    {
        if (!QDir().mkpath(folder))
            return false;
        if (!theme.isNull()) {
            QFile file(folder + QStringLiteral("/theme.xml"));
            if (!file.open(QIODevice::WriteOnly) || file.write(theme) < 0)
                return false;
        }
        // QFile::copy() refuses to overwrite, so adding a bundle to the same folder twice returns
        // false; loadAlpha() therefore works once per fixture.
        return bundle.isEmpty() || QFile::copy(bundle, folder + QStringLiteral("/default.rcc"));
    }
    static bool addSkin(const QString &folder, const QString &theme,
                        const QString &bundle = QString())
    {
        // Passes null on by hand, so that "no theme file" keeps its meaning apart from an empty
        // one.
        return addSkin(folder, theme.isNull() ? QByteArray() : theme.toUtf8(), bundle);
    }
    // The type of the first argument picks the target: a char pointer is a skin name below this
    // fixture's skins folder, a QString a complete folder path.
    bool addSkin(const char *name, const QString &theme, const QString &bundle = QString()) const
    {
        return addSkin(skinsPath() + '/' + QLatin1String(name), theme, bundle);
    }
    bool addSkin(const char *name, const QByteArray &theme, const QString &bundle = QString()) const
    {
        return addSkin(skinsPath() + '/' + QLatin1String(name), theme, bundle);
    }

    QVariant value(const char *option, const char *property) const
    {
        skin::KSkinOption *found = skin::findOption(&host.root, option);
        return found ? found->property(property) : QVariant();
    }
    QColor colour(const char *option, const char *property) const
    {
        return value(option, property).value<QColor>();
    }

    // Loads the alpha skin, whose theme gives the glance view a background of its own.
    bool loadAlpha()
    {
        return addSkin("alpha", kAlphaTheme, QStringLiteral(PHOTO_ALPHA_RCC))
            && style->loadSkinFolder(QStringLiteral("alpha"));
    }

    // Applies a theme of one GlanceView style element with these children.
    bool loadGlance(const QString &children)
    {
        // No bundle is written: a skin without default.rcc still loads.
        return addSkin("glance", themeOf(glanceStyle(children)))
            && style->loadSkinFolder(QStringLiteral("glance"));
    }

private:
    // Members are destroyed in reverse order: the style first, then the host it points to, the
    // folder last. Moving this declaration below them would remove the files while loader and
    // style still exist.
    QTemporaryDir m_dir;

public:
    FakeHost host;
    std::unique_ptr<PhotoStyle> style;
};

} // namespace

// Lets the gradient stops travel through addColumn() and QFETCH; it has to stand at global scope,
// before the first use.
Q_DECLARE_METATYPE(QGradientStops)

class TestThemeLoading : public QObject
{
    Q_OBJECT

private slots:
    void emptyNameResetsAndUnregisters();
    void unusableThemeLeavesSkinInForce_data();
    void unusableThemeLeavesSkinInForce();
    void missingSkinFolderChangesNothing();
    void unsafeSkinNameRefused_data();
    void unsafeSkinNameRefused();
    void sameSkinTwiceKeepsOneRegistration();
    void themeAsDocumentElementAppliesNothing();
    void withoutLoaderNothingLoads();
    void skinChangeReleasesPreload();

    void applyOrderWithinOneStyle_data();
    void applyOrderWithinOneStyle();
    void nestedStyleStartsFromEnclosingValues();
    void ignoredStyleClasses_data();
    void ignoredStyleClasses();
    void boolValues_data();
    void boolValues();
    void colourValues_data();
    void colourValues();
    void gradientValues_data();
    void gradientValues();

    void shippedSkinLoads();
};

void TestThemeLoading::emptyNameResetsAndUnregisters()
{
    Fixture fixture;
    QVERIFY(fixture.loadAlpha());
    // Confirms that the skin took effect, without which the checks after the reset would prove
    // nothing.
    QCOMPARE(fixture.colour("GlanceView", "bg"), kAlphaBackground);
    QVERIFY(QFile::exists(kAlphaDot));
    QCOMPARE(fixture.host.loader.skinName(), QStringLiteral("alpha"));

    // Resetting counts as success and undoes all of it: options, resources and both names.
    QVERIFY(fixture.style->loadSkinFolder(QString()));
    QCOMPARE(fixture.colour("GlanceView", "bg"), kGlanceDefault);
    QVERIFY(!QFile::exists(kAlphaDot));
    QVERIFY(fixture.host.loader.skinName().isEmpty());
    QVERIFY(fixture.style->skinName().isEmpty());
}

void TestThemeLoading::unusableThemeLeavesSkinInForce_data()
{
    QTest::addColumn<QByteArray>("theme");
    QTest::newRow("not well-formed") << QByteArray("<skin><theme><style class=\"GlanceView\">");
    // A null array makes addSkin() skip the theme file, while the folder and its bundle are still
    // there.
    QTest::newRow("no theme file") << QByteArray();
    // 200 nested styles of a class that exists, properly closed, so the depth alone is the reason
    // for refusal.
    const QByteArray nested = QByteArray("<style class=\"GlanceView\">").repeated(200)
        + QByteArray("</style>").repeated(200);
    QTest::newRow("styles nested 200 deep") << "<skin><theme>" + nested + "</theme></skin>";
    // A lenient parser reads on past the bytes that stop the strict one.
    QTest::newRow("nested 100,000 deep behind invalid UTF-8")
        << "<skin><theme><style class=\"GlanceView\"><pixmap name=\"\xff\xfe\"/></style>"
            + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000)
            + "</theme></skin>";
    // 9 << 20 is 9,437,184 bytes, above the 8,388,608 of 8 MiB, and they sit in a comment of a
    // theme that is otherwise valid.
    QTest::newRow("over 8 MiB")
        << "<skin><theme><style class=\"GlanceView\"><color name=\"bg\" value=\"#010203\"/>"
           "</style><!--"
            + QByteArray(9 << 20, 'x') + "--></theme></skin>";
}

void TestThemeLoading::unusableThemeLeavesSkinInForce()
{
    QFETCH(QByteArray, theme);
    Fixture fixture;
    QVERIFY(fixture.loadAlpha());
    // The broken skin has a bundle of its own, so a registration left behind by the failed load
    // would show up at kBrokenDot.
    QVERIFY(fixture.addSkin("broken", theme, QStringLiteral(PHOTO_BROKEN_RCC)));
    // Asks the loader anew on each call with the same arguments, so the answer comes from its
    // cache as long as that is intact.
    const auto skinDot = [&fixture] {
        return fixture.host.loader.getIconPool(QStringLiteral("dot"), QSize(16, 16), IconStyle(0),
                                               QStringLiteral("zq-icon-primary"));
    };
    QVERIFY(!skinDot().isNull());
    // A QIcon's cache key belongs to its data: copies share it, an icon built again gets another.
    const qint64 cachedDot = skinDot().cacheKey();

    QVERIFY(!fixture.style->loadSkinFolder(QStringLiteral("broken")));
    // Still the very icon alpha's cache held: a skin change would have emptied it.
    QCOMPARE(skinDot().cacheKey(), cachedDot);
    // The options and the resources are alpha's still: nothing was reset before the theme read.
    QCOMPARE(fixture.colour("GlanceView", "bg"), kAlphaBackground);
    QVERIFY(QFile::exists(kAlphaDot));
    QVERIFY(!QFile::exists(kBrokenDot));
    QCOMPARE(fixture.style->skinName(), QStringLiteral("alpha"));
    QCOMPARE(fixture.host.loader.skinName(), QStringLiteral("alpha"));
}

void TestThemeLoading::missingSkinFolderChangesNothing()
{
    Fixture fixture;
    QVERIFY(fixture.loadAlpha());
    QVERIFY(!fixture.style->loadSkinFolder(QStringLiteral("absent")));
    QCOMPARE(fixture.colour("GlanceView", "bg"), kAlphaBackground);
    QCOMPARE(fixture.style->skinName(), QStringLiteral("alpha"));
    QVERIFY(QFile::exists(kAlphaDot));
}

void TestThemeLoading::unsafeSkinNameRefused_data()
{
    // "{root}" stands for the folder that holds the skins folder and the folder "outside".
    QTest::addColumn<QString>("name");
    QTest::newRow("parent then sibling") << QStringLiteral("../outside");
    // Starts inside the existing alpha folder and still ends at the outside folder.
    QTest::newRow("down and back up") << QStringLiteral("alpha/../../outside");
    QTest::newRow("parent itself") << QStringLiteral("..");
    QTest::newRow("skins folder itself") << QStringLiteral(".");
    QTest::newRow("backslash") << QStringLiteral("alpha\\..");
    QTest::newRow("absolute path") << QStringLiteral("{root}/outside");
    // The name holds no separator and no dots; only following the link shows that it leaves the
    // skins folder.
    QTest::newRow("link leading out") << QStringLiteral("link");
}

void TestThemeLoading::unsafeSkinNameRefused()
{
    QFETCH(QString, name);
    Fixture fixture;
    // A complete skin with its own colour and bundle, so that a name leading here is refused for
    // where it points and not for missing contents.
    const QString outside = fixture.root() + QStringLiteral("/outside");
    const QString intruder
        = themeOf(glanceStyle(QStringLiteral("<color name=\"bg\" value=\"#0A0B0C\"/>")));
    QVERIFY(Fixture::addSkin(outside, intruder, QStringLiteral(PHOTO_BROKEN_RCC)));
    QVERIFY(QFile::link(outside, fixture.skinsPath() + QStringLiteral("/link")));
    // Also creates the alpha folder that two of the names start with.
    QVERIFY(fixture.loadAlpha());

    // Can only be filled in now, because each fixture has a temporary folder of its own; names
    // without the marker stay as they are.
    name.replace(QStringLiteral("{root}"), fixture.root());
    QVERIFY(!fixture.style->loadSkinFolder(name));
    QCOMPARE(fixture.colour("GlanceView", "bg"), kAlphaBackground);
    QVERIFY(!QFile::exists(kBrokenDot));
    QCOMPARE(fixture.style->skinName(), QStringLiteral("alpha"));
}

void TestThemeLoading::sameSkinTwiceKeepsOneRegistration()
{
    Fixture fixture;
    QVERIFY(fixture.loadAlpha());
    // Calls the style directly: loadAlpha() would fail on copying the bundle again.
    QVERIFY(fixture.style->loadSkinFolder(QStringLiteral("alpha")));
    QVERIFY(QFile::exists(kAlphaDot));
    // A bundle registered twice would survive one removal.
    QVERIFY(fixture.style->loadSkinFolder(QString()));
    QVERIFY(!QFile::exists(kAlphaDot));
}

void TestThemeLoading::themeAsDocumentElementAppliesNothing()
{
    Fixture fixture;
    QVERIFY(fixture.addSkin("bare",
                            glanceStyle(QStringLiteral("<color name=\"bg\" value=\"#010203\"/>"))
                                .prepend(QStringLiteral("<theme>"))
                                .append(QStringLiteral("</theme>")),
                            QStringLiteral(PHOTO_ALPHA_RCC)));
    // Well-formed XML of the wrong shape is no error: the load succeeds and registers the bundle,
    // and only the options stay as they were.
    QVERIFY(fixture.style->loadSkinFolder(QStringLiteral("bare")));
    QCOMPARE(fixture.colour("GlanceView", "bg"), kGlanceDefault);
    QVERIFY(QFile::exists(kAlphaDot));
}

void TestThemeLoading::withoutLoaderNothingLoads()
{
    Fixture fixture(QString(), false);
    QVERIFY(fixture.addSkin("alpha", kAlphaTheme));
    // The same theme loads in other tests, so the missing loader is what makes this fail, and no
    // option may have changed by then.
    QVERIFY(!fixture.style->loadSkinFolder(QStringLiteral("alpha")));
    QCOMPARE(fixture.colour("GlanceView", "bg"), kGlanceDefault);
    QVERIFY(fixture.style->skinName().isEmpty());
}

void TestThemeLoading::skinChangeReleasesPreload()
{
    Fixture fixture;
    fixture.host.loader.createResourcePreload();
    // A weak pointer keeps nothing alive: it turns null once the last owner has let go of the
    // worker.
    const QWeakPointer<KResourcePreload> worker = fixture.host.loader.resourcePreload();
    QVERIFY(fixture.loadAlpha());
    QVERIFY(worker.isNull());
    QVERIFY(fixture.host.loader.resourcePreload().isNull());
}

void TestThemeLoading::applyOrderWithinOneStyle_data()
{
    // Each row names the property "probe" from several kinds of element, written in the reverse
    // of the order they are applied in; the kind applied last must win.
    const QString colour = QStringLiteral("<color name=\"probe\" value=\"#112233\"/>");
    const QString pixmap = QStringLiteral("<pixmap name=\"probe\" value=\"pic.png\"/>");
    const QString linear
        = QStringLiteral("<linear name=\"probe\"><stop pos=\"0\" value=\"#445566\"/></linear>");
    const QString flag = QStringLiteral("<bool name=\"probe\" value=\"true\"/>");
    QTest::addColumn<QString>("children");
    // Each kind stores a different type, so the type of the surviving value tells which element
    // was applied last.
    QTest::addColumn<int>("type");
    // In plain file order the colour would come last and win; applying by kind gives colour,
    // picture, gradient, flag, so a bool is left.
    QTest::newRow("flag after gradient, picture and colour")
        << flag + linear + pixmap + colour << int(QMetaType::Bool);
    QTest::newRow("gradient after picture and colour")
        << linear + pixmap + colour << qMetaTypeId<QLinearGradient>();
    QTest::newRow("picture after colour") << pixmap + colour << int(QMetaType::QString);
}

void TestThemeLoading::applyOrderWithinOneStyle()
{
    QFETCH(QString, children);
    QFETCH(int, type);
    Fixture fixture;
    QVERIFY(fixture.loadGlance(children));
    // userType() gives the registered id of the gradient type, which type() would report only as
    // user-defined.
    QCOMPARE(fixture.value("GlanceView", "probe").userType(), type);
}

void TestThemeLoading::nestedStyleStartsFromEnclosingValues()
{
    // The nested style comes first in the file, yet it sees the enclosing style's own values.
    Fixture fixture;
    QVERIFY(fixture.addSkin(
        "nested",
        themeOf(QStringLiteral(
            "<style class=\"TitleBar\">"
            "  <style class=\"ControlPanel\"><pixmap name=\"texture\" value=\"own.png\"/></style>"
            "  <color name=\"background\" value=\"#010203\"/>"
            "  <pixmap name=\"objectName\" value=\"bar\"/>"
            "</style>"))));
    QVERIFY(fixture.style->loadSkinFolder(QStringLiteral("nested")));
    QCOMPARE(fixture.colour("ControlPanel", "background"), kAlphaBackground);
    // A property that comes with QObject itself is passed down like the others.
    QCOMPARE(fixture.value("ControlPanel", "objectName").toString(), QStringLiteral("bar"));
    // The nested style's own elements are applied over the inherited values.
    QCOMPARE(fixture.value("ControlPanel", "texture").toString(), QStringLiteral("own.png"));
    // What the enclosing option has and this one lacks arrives as a property of its own.
    QCOMPARE(fixture.colour("ControlPanel", "text"), fixture.colour("TitleBar", "text"));
    QCOMPARE(fixture.colour("TitleBar", "background"), kAlphaBackground);
}

void TestThemeLoading::ignoredStyleClasses_data()
{
    QTest::addColumn<QString>("styleClass");
    QTest::newRow("unknown class") << QStringLiteral("NoSuchOption");
    // The root does have this property, but it holds a string and not an option.
    QTest::newRow("root property that is no option") << QStringLiteral("objectName");
    QTest::newRow("names are case-sensitive") << QStringLiteral("glanceview");
    QTest::newRow("no class") << QString();
}

void TestThemeLoading::ignoredStyleClasses()
{
    QFETCH(QString, styleClass);
    Fixture fixture;
    // A null class drops the attribute altogether instead of writing an empty one.
    const QString classAttribute
        = styleClass.isNull() ? QString() : QStringLiteral(" class=\"%1\"").arg(styleClass);
    // The inner style names a valid class, so the default colour checked below shows that an
    // ignored style takes its whole subtree with it.
    QVERIFY(fixture.addSkin(
        "ignored",
        themeOf(QStringLiteral(
                    "<style%1><color name=\"bg\" value=\"#010203\"/>"
                    "  <style class=\"GlanceView\"><color name=\"bg\" value=\"#010203\"/></style>"
                    "</style>")
                    .arg(classAttribute))));
    QVERIFY(fixture.style->loadSkinFolder(QStringLiteral("ignored")));
    QCOMPARE(fixture.colour("GlanceView", "bg"), kGlanceDefault);
}

void TestThemeLoading::boolValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("capital T") << "True" << false;
    QTest::newRow("upper case") << "TRUE" << false;
    QTest::newRow("one") << "1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestThemeLoading::boolValues()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    Fixture fixture;
    QVERIFY(fixture.loadGlance(QStringLiteral("<bool name=\"probe\" value=\"%1\"/>").arg(text)));
    const QVariant probe = fixture.value("GlanceView", "probe");
    // An invalid variant would convert to false too; the type shows that the property was really
    // set.
    QCOMPARE(probe.userType(), int(QMetaType::Bool));
    QCOMPARE(probe.toBool(), expected);
}

void TestThemeLoading::colourValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    // A first colour element sets 1,2,3; the second one, from the row, wins only when valid.
    QTest::newRow("3 digits") << "#123" << QColor(0x11, 0x22, 0x33);
    QTest::newRow("6 digits") << "#A0B0C0" << QColor(0xA0, 0xB0, 0xC0);
    QTest::newRow("8 digits, alpha first") << "#80112233" << QColor(0x11, 0x22, 0x33, 0x80);
    // Four digits per channel: FFFF scales down to 255.
    QTest::newRow("12 digits") << "#FFFF00000000" << QColor(255, 0, 0);
    QTest::newRow("keyword") << "steelblue" << QColor(70, 130, 180);
    // QColor knows no form with 5 digits, so the element is skipped and the first colour stays.
    QTest::newRow("5 digits keep the value") << "#12345" << kAlphaBackground;
    QTest::newRow("no colour keeps the value") << "nonsense" << kAlphaBackground;
}

void TestThemeLoading::colourValues()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    Fixture fixture;
    QVERIFY(fixture.loadGlance(QStringLiteral("<color name=\"bg\" value=\"#010203\"/>"
                                              "<color name=\"bg\" value=\"%1\"/>")
                                   .arg(text)));
    QCOMPARE(fixture.colour("GlanceView", "bg"), expected);
}

void TestThemeLoading::gradientValues_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("spread");
    QTest::addColumn<QGradientStops>("stops");
    // Keep in step with stopsXml, which spells out the same two stops.
    const QGradientStops twoStops { { 0.0, QColor(255, 0, 0) }, { 1.0, QColor(0, 0, 255) } };
    const QString stopsXml
        = QStringLiteral("<stop pos=\"0\" value=\"#FF0000\"/><stop pos=\"1\" value=\"#0000FF\"/>");
    QTest::newRow("reflect") << "<linear name=\"top\" spread=\"reflect\">" + stopsXml + "</linear>"
                             << true << int(QGradient::ReflectSpread) << twoStops;
    QTest::newRow("repeat") << "<linear name=\"top\" spread=\"repeat\">" + stopsXml + "</linear>"
                            << true << int(QGradient::RepeatSpread) << twoStops;
    QTest::newRow("no spread is pad") << "<linear name=\"top\">" + stopsXml + "</linear>" << true
                                      << int(QGradient::PadSpread) << twoStops;
    // A spread that is not known rejects the gradient instead of falling back to pad. In rejected
    // rows the last two columns are fillers that gradientValues() does not compare.
    QTest::newRow("unknown spread")
        << "<linear name=\"top\" spread=\"mirror\">" + stopsXml + "</linear>" << false << 0
        << QGradientStops();
    QTest::newRow("pos no number")
        << "<linear name=\"top\"><stop pos=\"half\" value=\"#FF0000\"/></linear>" << false << 0
        << QGradientStops();
    // One bad stop rejects the gradient as a whole; the valid first stop is not kept.
    QTest::newRow("one bad stop colour")
        << "<linear name=\"top\"><stop pos=\"0\" value=\"#FF0000\"/><stop pos=\"1\" "
           "value=\"#12345\"/></linear>"
        << false << 0 << QGradientStops();
    QTest::newRow("no stops") << "<linear name=\"top\"/>" << false << 0 << QGradientStops();
}

void TestThemeLoading::gradientValues()
{
    QFETCH(QString, candidate);
    QFETCH(bool, applied);
    QFETCH(int, spread);
    QFETCH(QGradientStops, stops);
    Fixture fixture;
    // Puts a gradient with one stop at 0.5 in place first, so a rejected candidate leaves
    // something recognisable behind.
    QVERIFY(fixture.addSkin(
        "gradient",
        themeOf(
            QStringLiteral("<style class=\"TitleBar\">"
                           "<linear name=\"top\"><stop pos=\"0.5\" value=\"#010203\"/></linear>%1"
                           "</style>")
                .arg(candidate))));
    QVERIFY(fixture.style->loadSkinFolder(QStringLiteral("gradient")));

    const QLinearGradient top = fixture.value("TitleBar", "top").value<QLinearGradient>();
    if (!applied) {
        QCOMPARE(top.stops(), (QGradientStops { { 0.5, kAlphaBackground } }));
        return;
    }
    QCOMPARE(int(top.spread()), spread);
    QCOMPARE(top.stops(), stops);
    // The painting widget supplies the geometry.
    const QLinearGradient plain;
    // Compared with a default-built gradient, because the theme elements here carry only stops and
    // spread.
    QCOMPARE(top.start(), plain.start());
    QCOMPARE(top.finalStop(), plain.finalStop());
    QCOMPARE(top.coordinateMode(), plain.coordinateMode());
}

void TestThemeLoading::shippedSkinLoads()
{
    // The host reads the folder named by PHOTO_STAGE_SKINS, so nothing has to be written with
    // addSkin() first.
    Fixture fixture(QStringLiteral(PHOTO_STAGE_SKINS));
    QVERIFY(fixture.style->loadSkinFolder(QStringLiteral("graphite")));
    QCOMPARE(fixture.colour("TitleBar", "background"), QColor(0x26, 0x28, 0x2C));
    QCOMPARE(fixture.value("TitleBar", "top").value<QLinearGradient>().stops().size(), 2);
    const QIcon logo = fixture.host.loader.getIconPool(
        QStringLiteral("logo"), QSize(24, 24), IconStyle(4), QStringLiteral("zq-icon-primary"));
    QVERIFY(!logo.isNull());
    QVERIFY(QFile::exists(QStringLiteral(":/graphite/1x/outWndClose.svg")));

    QVERIFY(fixture.style->loadSkinFolder(QString()));
    QVERIFY(!QFile::exists(QStringLiteral(":/graphite/1x/outWndClose.svg")));
}

QTEST_MAIN(TestThemeLoading)
#include "tst_themeloading.moc"
