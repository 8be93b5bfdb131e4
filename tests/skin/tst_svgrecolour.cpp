/*
 * Checks SVG recolouring at three levels. Static assertions fix which argument orders of
 * changeSVGBackColor compile at all. The table in rewrite_data() feeds rewrite(), which runs the
 * recolourer alone and reads single attributes back from the XML it returns. The remaining tests
 * go through the loader to a pixmap and tell three outcomes apart: a null pixmap for empty input
 * or a missing file, a fully transparent one for bytes that cannot be used, and a drawn one
 * otherwise.
 */
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/resources/SvgRecolourer.h"

#include <QDomDocument>
#include <QImage>
#include <QTest>
#include <type_traits>
#include <utility>

namespace {

// If the call inside decltype is ill-formed for these argument types, substitution fails and this
// overload drops out, leaving the one with the ellipsis. If both remain, the argument 0 matches
// int exactly and beats the ellipsis. The comma makes the return type true_type whatever the call
// itself returns.
template<class... Args>
auto rendersWith(int) -> decltype(
    std::declval<const PhotoSkinResourceLoader &>().changeSVGBackColor(std::declval<Args>()...),
    std::true_type {});
template<class...> std::false_type rendersWith(...);

template<class... Args> constexpr bool rendersWithV = decltype(rendersWith<Args...>(0))::value;

// The byte overload takes the state first, the file overload the style first; each order only
// compiles with its own overload, and plain ints never do.
static_assert(rendersWithV<QByteArray, QSize, IconState, IconStyle, QString>);
static_assert(!rendersWithV<QByteArray, QSize, IconStyle, IconState, QString>);
static_assert(rendersWithV<QString, QSize, IconStyle, IconState, QString>);
static_assert(!rendersWithV<QString, QSize, IconState, IconStyle, QString>);
static_assert(!rendersWithV<QByteArray, QSize, int, int, QString>);
// A char pointer could turn into a QByteArray by itself, and a path literal would then be taken
// for SVG bytes.
static_assert(!rendersWithV<const char *, QSize, IconState, IconStyle, QString>);

const char *const kAbsent = "<absent>";

// Both parts go in through a single arg() call, so a percent sign and digit inside one of them is
// not filled in as a place marker.
QByteArray svgOf(const QString &body, const QString &rootAttributes = QString())
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                          "viewBox=\"0 0 16 16\"%1>%2</svg>")
        .arg(rootAttributes.isEmpty() ? QString() : QLatin1Char(' ') + rootAttributes, body)
        .toUtf8();
}

// The same frame around raw bytes, which may be anything but UTF-8.
QByteArray svgAround(const QByteArray &body)
{
    // Joined as bytes: a detour through QString would replace the invalid sequences some rows rely
    // on.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
           "viewBox=\"0 0 16 16\">"
        + body + "</svg>";
}

// "tag[n]" names the n-th element of that tag in document order; "tag" the first one.
QDomElement elementAt(const QDomDocument &document, const QString &selector)
{
    QString tag = selector;
    int index = 0;
    const int bracket = selector.indexOf(QLatin1Char('['));
    // For "g[2]" the bracket is at 1, so the tag is "g", and "2]" without its last character gives
    // index 2.
    if (bracket > 0) {
        tag = selector.left(bracket);
        index = selector.mid(bracket + 1).chopped(1).toInt();
    }
    if (document.documentElement().tagName() == tag && index == 0)
        return document.documentElement();
    return document.elementsByTagName(tag).item(index).toElement();
}

} // namespace

class TestSvgRecolour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_loader = new PhotoSkinResourceLoader(QString(), 1.99); }
    void cleanupTestCase() { delete m_loader; }

    void rewrite_data();
    void rewrite();
    void emptyBytesGiveNullPixmap();
    void unusableBytesGiveTransparentPixmap_data();
    void unusableBytesGiveTransparentPixmap();
    void nestingWithinTheLimitDraws();
    void fileOverloadRendersTheSameAsBytes();
    void missingFileGivesNullPixmap();

private:
    PhotoSkinResourceLoader *m_loader = nullptr;
    const SvgRecolourer m_recolourer;
};

void TestSvgRecolour::rewrite_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<int>("style");
    // Going by the row names, 0 to 3 are light states and 4 to 7 their dark counterparts, with 2
    // and 6 selected, 3 and 7 disabled.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("role");
    // Each check is "selector@attribute=value"; the value <absent> asks for no such attribute.
    QTest::addColumn<QStringList>("checks");

    const QString primary = QStringLiteral("zq-icon-primary");
    // Slate has a row in the colour table and red has none, so red is the one that reaches the
    // role step.
    const QByteArray slatePath = svgOf("<path d=\"M0 0h8v8z\" fill=\"#36425A\"/>");
    const QByteArray redPath = svgOf("<path d=\"M0 0h8v8z\" fill=\"#FF0000\"/>");

    QTest::newRow("role style, dark state: colour table row")
        << slatePath << 10 << 4 << QString()
        << QStringList { "path@fill=#FFFFFF", "path@opacity=0.85" };
    // The fill is looked up in the table first, and a hit ends the work even where it changes
    // nothing. Without that stop the role would give #1A1A1A, as in the next row.
    QTest::newRow("role style, light state: a colour table hit stops the role step")
        << slatePath << 10 << 0 << primary
        << QStringList { "path@fill=#36425A", QStringLiteral("path@opacity=") + kAbsent };
    QTest::newRow("role style, light state: role light colour")
        << redPath << 10 << 0 << primary << QStringList { "path@fill=#1A1A1A", "path@opacity=1" };
    // The order shows in the numbers: the role sets opacity 1, then 1 x 0.4 = 0.4.
    QTest::newRow("role style, disabled: role colour then 0.4 of its opacity")
        << redPath << 10 << 3 << primary << QStringList { "path@fill=#1A1A1A", "path@opacity=0.4" };
    QTest::newRow("role style, disabled: absent opacity counts as 1")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#1A1A1A\"/>") << 10 << 3 << primary
        << QStringList { "path@fill=#1A1A1A", "path@opacity=0.4" };
    // The role's dark opacity is 0.95 here, and 0.95 x 0.4 = 0.38.
    QTest::newRow("role style, dark disabled: role dark opacity scaled")
        << redPath << 10 << 7 << primary
        << QStringList { "path@fill=#FFFFFF", "path@opacity=0.38" };
    // Text that is no number converts to 0, and 0 x 0.4 stays 0, so the path becomes invisible
    // rather than keeping full opacity.
    QTest::newRow("role style, disabled: text opacity reads as 0")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#36425A\" opacity=\"half\"/>") << 10 << 3
        << QString() << QStringList { "path@fill=#36425A", "path@opacity=0" };
    QTest::newRow("role style: stroke replaced, fill stays absent")
        << svgOf("<path d=\"M0 0h8v8z\" stroke=\"#36425A\"/>") << 10 << 5 << QString()
        << QStringList { "path@stroke=#FFFFFF", QStringLiteral("path@fill=") + kAbsent,
                         "path@opacity=0.85" };
    // SVG multiplies opacity and fill-opacity, so the new value goes into the one already there
    // and no second attribute is added.
    QTest::newRow("role style: fill-opacity takes the new opacity")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#36425A\" fill-opacity=\"0.5\"/>") << 10 << 4
        << QString()
        << QStringList { "path@fill-opacity=0.85", QStringLiteral("path@opacity=") + kAbsent };
    QTest::newRow("role style: unknown role leaves the path")
        << redPath << 10 << 0 << QStringLiteral("zq-icon-none")
        << QStringList { "path@fill=#FF0000", QStringLiteral("path@opacity=") + kAbsent };
    QTest::newRow("role style: only paths are recoloured")
        << svgOf("<rect width=\"8\" height=\"8\" fill=\"#36425A\"/>") << 10 << 4 << QString()
        << QStringList { "rect@fill=#36425A" };
    // The lookup compares text, not colours: #36425a is the same colour as #36425A and still
    // misses.
    QTest::newRow("lower-case colour is not in the colour table")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#36425a\"/>") << 10 << 4 << QString()
        << QStringList { "path@fill=#36425a", QStringLiteral("path@opacity=") + kAbsent };

    QTest::newRow("shared style: rect loses its fill, takes the row opacity")
        << svgOf("<rect width=\"8\" height=\"8\" fill=\"#FFFFFF\"/>") << 1 << 2 << QString()
        << QStringList { QStringLiteral("rect@fill=") + kAbsent, "rect@opacity=0.8" };
    QTest::newRow("soft style: rect row without opacity leaves it")
        << svgOf("<rect width=\"8\" height=\"8\" fill=\"#FFFFFF\"/>") << 9 << 2 << QString()
        << QStringList { "rect@fill=#FFFFFF", QStringLiteral("rect@opacity=") + kAbsent };
    QTest::newRow("shared style, dark state: polyline from the colour table")
        << svgOf("<polyline points=\"0,0 8,8\" fill=\"#000000\"/>") << 1 << 5 << QString()
        << QStringList { "polyline@fill=#FFFFFF", "polyline@opacity=0.8" };
    QTest::newRow("shared style, light state: colour table unused")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#000000\"/>") << 1 << 1 << QString()
        << QStringList { "path@fill=#000000" };
    // Colour, style and state are those of the polyline row above, which does get recoloured; an
    // opacity on the element is part of the match.
    QTest::newRow("shared style: an opacity already set misses the table")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#000000\" opacity=\"0.5\"/>") << 1 << 5 << QString()
        << QStringList { "path@fill=#000000", "path@opacity=0.5" };

    // The new opacity does not go on the recoloured group but on its context, which is the root
    // here.
    QTest::newRow("group style: group colour, opacity on its context")
        << svgOf("<g fill=\"#333840\"><path d=\"M0 0h8v8z\"/></g>") << 2 << 6 << QString()
        << QStringList { "g@fill=#F5F9FF", "svg@opacity=0.8",
                         QStringLiteral("g@opacity=") + kAbsent };
    // In document order g[0] is outer, g[1] is mid and g[2] the innermost group. The fill rule
    // makes outer the context and mid does not replace it, so the opacity for g[2] lands on outer.
    QTest::newRow("group style: even-odd keeps the context for the subtree")
        << svgOf(
               "<g id=\"outer\" fill-rule=\"evenodd\"><g id=\"mid\"><g fill=\"#333840\"/></g></g>")
        << 2 << 6 << QString()
        << QStringList { "g[0]@opacity=0.8", QStringLiteral("g[1]@opacity=") + kAbsent,
                         QStringLiteral("svg@opacity=") + kAbsent, "g[2]@fill=#F5F9FF" };
    QTest::newRow("group style: the state row wins over the colour table")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#36425A\"/>") << 2 << 6 << QString()
        << QStringList { "path@fill=#F5F9FF", "path@opacity=0.6" };
    // The state row needs no match on the old colour: two different ones both become #8B97AF.
    QTest::newRow("group style: the state row recolours fill and stroke")
        << svgOf("<polygon points=\"0,0 8,8 0,8\" fill=\"#101010\" stroke=\"#202020\"/>") << 2 << 3
        << QString()
        << QStringList { "polygon@fill=#8B97AF", "polygon@stroke=#8B97AF",
                         QStringLiteral("polygon@opacity=") + kAbsent };

    QTest::newRow("status style: dark normal state changes nothing")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#000000\"/>") << 5 << 4 << QString()
        << QStringList { "path@fill=#000000", QStringLiteral("path@opacity=") + kAbsent };
    QTest::newRow("status style: light normal state changes nothing")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#000000\"/>") << 5 << 0 << QString()
        << QStringList { "path@fill=#000000" };
    QTest::newRow("status style: selected recolours fill and stroke, keeps opacity")
        << svgOf("<rect width=\"8\" height=\"8\" fill=\"#000000\" stroke=\"#000000\"/>") << 5 << 2
        << QString()
        << QStringList { "rect@fill=#111317", "rect@stroke=#111317",
                         QStringLiteral("rect@opacity=") + kAbsent };
    // Recolouring replaces attributes that are present and does not add missing ones: the rect
    // above has a stroke to change, this path has none.
    QTest::newRow("status style: dark selected sets the opacity, adds no stroke")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#000000\"/>") << 5 << 6 << QString()
        << QStringList { "path@fill=#F5F9FF", "path@opacity=0.9",
                         QStringLiteral("path@stroke=") + kAbsent };

    QTest::newRow("accent style: dark selected path")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#000000\"/>") << 3 << 6 << QString()
        << QStringList { "path@fill=#417FF9", "path@opacity=0.85" };
    QTest::newRow("accent style: dark disabled has no row")
        << svgOf("<path d=\"M0 0h8v8z\" fill=\"#000000\"/>") << 3 << 7 << QString()
        << QStringList { "path@fill=#000000" };
    QTest::newRow("group opacity style: dark groups fade")
        << svgOf("<g><path d=\"M0 0h8v8z\"/></g>") << 4 << 5 << QString()
        << QStringList { "g@opacity=0.85" };
    QTest::newRow("group opacity style: light groups stay")
        << svgOf("<g><path d=\"M0 0h8v8z\"/></g>") << 4 << 1 << QString()
        << QStringList { QStringLiteral("g@opacity=") + kAbsent };
    QTest::newRow("plain style: never recoloured")
        << slatePath << 6 << 4 << primary << QStringList { "path@fill=#36425A" };
}

void TestSvgRecolour::rewrite()
{
    QFETCH(QByteArray, svg);
    QFETCH(int, style);
    QFETCH(int, state);
    QFETCH(QString, role);
    QFETCH(QStringList, checks);

    QDomDocument rewritten;
    // Parsing the result again also proves that it is still well-formed XML.
    QVERIFY(rewritten.setContent(
        m_recolourer.recolorSvg(svg, IconState(state), IconStyle(style), role)));
    for (const QString &check : checks) {
        // For "path@fill=#FFFFFF" at is 4 and equals is 9, so the attribute is the 4 characters
        // from 5 and the value starts at 10.
        const int at = check.indexOf(QLatin1Char('@'));
        const int equals = check.indexOf(QLatin1Char('='), at);
        const QDomElement element = elementAt(rewritten, check.left(at));
        // Must come first: a null element has no attributes, so a check for absence would pass on
        // an element that is not there.
        QVERIFY2(!element.isNull(), qPrintable(check));
        const QString attribute = check.mid(at + 1, equals - at - 1);
        const QString expected = check.mid(equals + 1);
        if (expected == QLatin1String(kAbsent)) {
            QVERIFY2(!element.hasAttribute(attribute), qPrintable(check));
        } else {
            QVERIFY2(element.hasAttribute(attribute), qPrintable(check));
            QCOMPARE(element.attribute(attribute), expected);
        }
    }
}

void TestSvgRecolour::emptyBytesGiveNullPixmap()
{
    QVERIFY(m_loader
                ->changeSVGBackColor(QByteArray(), QSize(16, 16), IconState(0), IconStyle(10),
                                     QString())
                .isNull());
}

void TestSvgRecolour::unusableBytesGiveTransparentPixmap_data()
{
    QTest::addColumn<QByteArray>("svg");
    // Covers the whole viewBox, so anything that gets drawn leaves opaque pixels.
    const QByteArray redSquare = "<path d=\"M0 0h16v16H0z\" fill=\"#FF0000\"/>";
    QTest::newRow("malformed") << QByteArrayLiteral("<svg><path");
    // Well-formed, so only the depth can make it fail; 60 levels still draw in
    // nestingWithinTheLimitDraws().
    QTest::newRow("groups nested 6,000 deep") << svgAround(
        QByteArray("<g>").repeated(6000) + redSquare + QByteArray("</g>").repeated(6000));
    // 9 << 20 is 9,437,184 bytes against 8,388,608 for 8 MiB; the padding sits in a comment, so
    // size is the only obstacle.
    QTest::newRow("over 8 MiB") << svgAround(redSquare + "<!--" + QByteArray(9 << 20, 'x') + "-->");
    // A lenient parser reads on past the bytes that stop the strict one.
    QTest::newRow("nested 100,000 deep behind invalid UTF-8")
        << svgAround("<desc>\xff\xfe</desc>" + QByteArray("<g>").repeated(100000) + redSquare
                     + QByteArray("</g>").repeated(100000));
}

void TestSvgRecolour::unusableBytesGiveTransparentPixmap()
{
    QFETCH(QByteArray, svg);
    const QPixmap pixmap
        = m_loader->changeSVGBackColor(svg, QSize(20, 12), IconState(0), IconStyle(10), QString());
    // A size that is neither square nor the SVG's own 16 by 16 shows up a swapped or ignored size.
    QCOMPARE(pixmap.size(), QSize(20, 12));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
}

void TestSvgRecolour::nestingWithinTheLimitDraws()
{
    const QByteArray svg
        = svgAround(QByteArray("<g>").repeated(60) + "<path d=\"M0 0h16v16H0z\" fill=\"#FF0000\"/>"
                    + QByteArray("</g>").repeated(60));
    const QImage image
        = m_loader->changeSVGBackColor(svg, QSize(16, 16), IconState(0), IconStyle(10), QString())
              .toImage();
    // No role is given and red has no table row, so the fill comes out as written; the middle
    // pixel lies well inside the square.
    QCOMPARE(QColor(image.pixel(8, 8)), QColor(Qt::red));
}

void TestSvgRecolour::fileOverloadRendersTheSameAsBytes()
{
    const QString path = QStringLiteral(":/1x/thCheckbox-selected.svg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QSize size(24, 24);
    const QString role = QStringLiteral("zq-icon-primary");

    // A dark state, so the recolouring changes the picture and a mixed-up pair would show.
    const QImage fromFile
        = m_loader->changeSVGBackColor(path, size, IconStyle(10), IconState(5), role).toImage();
    // State before style here, style before state above, as the static assertions demand.
    const QImage fromBytes
        = m_loader->changeSVGBackColor(bytes, size, IconState(5), IconStyle(10), role).toImage();
    // The control picture: if the dark state changed nothing, the equality of the other two would
    // not show which arguments were used.
    const QImage light
        = m_loader->changeSVGBackColor(bytes, size, IconState(0), IconStyle(10), role).toImage();
    // Two null images compare equal, so this check has to come before the comparison.
    QVERIFY(!fromFile.isNull());
    QCOMPARE(fromFile, fromBytes);
    QVERIFY(fromFile != light);
}

void TestSvgRecolour::missingFileGivesNullPixmap()
{
    QVERIFY(m_loader
                ->changeSVGBackColor(QStringLiteral(":/1x/no-such-icon.svg"), QSize(16, 16),
                                     IconStyle(10), IconState(0), QString())
                .isNull());
}

QTEST_MAIN(TestSvgRecolour)
#include "tst_svgrecolour.moc"
