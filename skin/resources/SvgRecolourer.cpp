/*
 * Turns SVG icon markup into images whose colours suit a requested style and state. The bytes pass
 * a bounded check, are parsed into a DOM, recoloured element by element from the root down,
 * written back to bytes and painted on a transparent image. The style code picks one recolouring
 * routine for the whole tree, and the routines take their values from tables keyed by colour and
 * opacity, by style and state, or by role name. Colours are read from attributes such as fill and
 * stroke, so one written inside a style attribute or a stylesheet stays as it is. Plain rendering
 * shares only the final painting step with this path.
 */
#include "skin/resources/SvgRecolourer.h"

#include "foundation/core/LogFacade.h"
#include "foundation/helpers/BoundedXml.h"

#include <QDomDocument>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString kFill = QStringLiteral("fill");
const QString kStroke = QStringLiteral("stroke");
const QString kOpacity = QStringLiteral("opacity");
const QString kFillOpacity = QStringLiteral("fill-opacity");

// These codes are also written as bare numbers in the constructor's tables, so a changed code must
// be changed there too or its lookups find no row.
constexpr int kSharedStyle = 1;
constexpr int kAccentStyle = 3;
constexpr int kGroupOpacityStyle = 4;
constexpr int kStatusStyle = 5;
constexpr int kGroupStyle = 2;
constexpr int kSoftStyle = 9;
constexpr int kRoleStyle = 10;

// An empty table value means "keep what the element has"; writing it would replace the attribute
// with an empty string.
void setIfGiven(QDomElement &element, const QString &attribute, const QString &value)
{
    if (!value.isEmpty())
        element.setAttribute(attribute, value);
}

} // namespace

SvgRecolourer::SvgRecolourer()
{
    static const char *const rows[][3] = {
        { "#242F44", "#FFFFFF", "0.3" },  { "#36425A", "#FFFFFF", "0.85" },
        { "#4F5D79", "#FFFFFF", "0.6" },  { "#8B97AF", "#FFFFFF", "0.4" },
        { "#B7BFD0", "#FFFFFF", "0.3" },  { "#D4DBE9", "#FFFFFF", "0.15" },
        { "#444E63", "#FFFFFF", "0.6" },  { "#262E3E", "#FFFFFF", "0.85" },
        { "#6D7582", "#F5F9FF", "0.6" },  { "#333840", "#F5F9FF", "0.8" },
        { "#000000", "#FFFFFF", "0.8" },  { "#1A1A1A", "#FFFFFF", "0.95" },
        { "#343434", "#FFFFFF", "0.95" }, { "#686868", "#FFFFFF", "0.8" },
        { "#828282", "#FFFFFF", "0.6" },
    };
    for (const auto &row : rows) {
        // The key has an empty opacity, which is also what an absent attribute reads as. Where the
        // element's own opacity is part of the lookup, a path with fill "#1A1A1A" matches and one
        // that also has opacity "0.5" does not. Colours compare as exact text, so "#1a1a1a" misses
        // as well.
        m_colourTable.insert(ColourOpacity(QLatin1String(row[0]), QString()),
                             ColourOpacity(QLatin1String(row[1]), QLatin1String(row[2])));
    }

    // Per icon style, the (colour, opacity) of states 0 to 7; "" leaves a value unset.
    struct StyleRows
    {
        int style;
        // The row position is the state index and each cell holds colour, then opacity; a row
        // needs all eight cells, since the loop below reads every one.
        const char *cells[8][2];
    };
    static const StyleRows table[] = {
        { 1,
          { { "", "" },
            { "#000000", "0.8" },
            { "#000000", "0.8" },
            { "#000000", "0.8" },
            { "", "" },
            { "#FFFFFF", "0.8" },
            { "#FFFFFF", "0.8" },
            { "#FFFFFF", "0.8" } } },
        { 2,
          { { "", "" },
            { "#333840", "" },
            { "#333840", "" },
            { "#8B97AF", "" },
            { "#F5F9FF", "0.6" },
            { "#F5F9FF", "0.6" },
            { "#F5F9FF", "0.6" },
            { "#FFFFFF", "0.4" } } },
        { 9,
          { { "", "" },
            { "#C6CED6", "" },
            { "#C6CED6", "" },
            { "#C6CED6", "" },
            { "", "" },
            { "#FFFFFF", "" },
            { "#FFFFFF", "" },
            { "#FFFFFF", "" } } },
        { 5,
          { { "", "" },
            { "#333840", "" },
            { "#111317", "" },
            { "#89BDC6", "" },
            { "", "" },
            { "#F5F9FF", "0.8" },
            { "#F5F9FF", "0.9" },
            { "#F5F9FF", "0.3" } } },
    };
    for (const StyleRows &rows : table) {
        for (int state = 0; state < 8; ++state) {
            m_styleStateTable.insert(qMakePair(rows.style, state),
                                     ColourOpacity(QLatin1String(rows.cells[state][0]),
                                                   QLatin1String(rows.cells[state][1])));
        }
    }

    // The accent style has rows for states 4 to 6 only; for another state the lookup fails and the
    // path keeps its colours.
    m_secondStyleStateTable.insert(qMakePair(3, 4), ColourOpacity("#FFFFFF", "0.6"));
    m_secondStyleStateTable.insert(qMakePair(3, 5), ColourOpacity("#FFFFFF", "0.6"));
    m_secondStyleStateTable.insert(qMakePair(3, 6), ColourOpacity("#417FF9", "0.85"));

    // The values follow the field order of RoleColours: light colour, light opacity, dark colour,
    // dark opacity.
    m_roleTable.insert(QStringLiteral("zq-icon-primary"), { "#1A1A1A", "1", "#FFFFFF", "0.95" });
    m_roleTable.insert(QStringLiteral("zq-icon-secondary"), { "#343434", "1", "#FFFFFF", "0.95" });
    m_roleTable.insert(QStringLiteral("zq-icon-fourth"), { "#1A1A1A", "1", "#FFFFFF", "0.8" });
    m_roleTable.insert(QStringLiteral("zq-icon-sixth"), { "#1A1A1A", "1", "#828282", "0.6" });
}

QImage SvgRecolourer::renderFile(const QString &path, const QSize &size, IconStyle style,
                                 IconState state, const QString &role) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Log lines from here carry the name of the resource loader's function, not of this class,
        // so that is the text to search a log for.
        logWriteFmt(3, "", 0, "PhotoSkinResourceLoader::changeSVGBackColor", "photo",
                    "file not exist[path:%s, style:%d, bgclr:%d]", qUtf8Printable(path), style.code,
                    state.index, kLogEnd);
        return QImage();
    }
    return render(BoundedXml::readBounded(file), size, state, style, role);
}

QImage SvgRecolourer::render(const QByteArray &svg, const QSize &size, IconState state,
                             IconStyle style, const QString &role) const
{
    logWriteFmt(3, "", 0, "PhotoSkinResourceLoader::changeSVGBackColor", "photo",
                "svg file color changer]", kLogEnd);
    if (svg.isEmpty())
        return QImage();
    // Refused content comes back as empty bytes, which the renderer cannot load and so paints
    // nothing. The caller then gets a fully transparent image of the requested size, not a null
    // one.
    QSvgRenderer renderer(recolorSvg(svg, state, style, role));
    return renderOnTransparent(renderer, size);
}

QByteArray SvgRecolourer::recolorSvg(const QByteArray &svg, IconState state, IconStyle style,
                                     const QString &role) const
{
    // The recolouring and the writing recurse per element, so only bounded content is parsed;
    // what is refused renders as nothing, as malformed content does.
    if (!BoundedXml::accept(svg, "PhotoSkinResourceLoader::changeSVGBackColor",
                            QStringLiteral("[bytes:%1]").arg(svg.size())))
        return QByteArray();
    // Parsed without namespace processing, so tag names keep their prefix: the routines below
    // match "path" but not "svg:path".
    QDomDocument document;
    document.setContent(svg);
    // The root has no context element. Reading an attribute of this null element gives an empty
    // string and setting one does nothing, so the routines need no check for it.
    QDomElement noParent;
    QDomElement root = document.documentElement();
    recolorSvgNode(noParent, root, kFill, style, state, role);
    return document.toByteArray(1);
}

// Recolours one element and then its children, passing down a context element that only the group
// style writes to. The order matters there: a nested group puts its opacity on the context, and if
// that happened before the context's own lookup, its key would no longer have the empty opacity
// the colour table expects.
void SvgRecolourer::recolorSvgNode(QDomElement &parent, QDomElement &element,
                                   const QString &colourAttribute, IconStyle style, IconState state,
                                   const QString &role) const
{
    switch (style.code) {
    case kSharedStyle:
    case kSoftStyle:
        recolorSharedStyle(element, colourAttribute, style, state);
        break;
    case kAccentStyle:
        recolorByStyleState(element, colourAttribute, style, state);
        break;
    // The opacity is set on each group, whatever it had before, and nested groups multiply: two
    // levels show their content at about 0.72.
    case kGroupOpacityStyle:
        if (state.isDerived() && element.tagName() == QLatin1String("g"))
            element.setAttribute(kOpacity, QStringLiteral("0.85"));
        break;
    case kRoleStyle:
        recolorRoleStyle(element, colourAttribute, state, role);
        break;
    case kStatusStyle:
        recolorStatusStyle(element, colourAttribute, state);
        break;
    case kGroupStyle:
        recolorGroupStyle(parent, element, colourAttribute, state);
        break;
    default:
        break;
    }

    // Below an element whose own context carries an even-odd fill rule the context stays put,
    // so a group's new opacity lands on the element that owns the rule.
    const bool keepContext = style.code != kSharedStyle
        && parent.attribute(QStringLiteral("fill-rule")) == QLatin1String("evenodd");
    // Take g1 with the even-odd rule, holding g2, which holds g3. The context of g2 is g1, and
    // because g1 owns the rule, g3 gets g1 as its context too instead of g2.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        recolorSvgNode(keepContext ? parent : element, child, colourAttribute, style, state, role);
    }
}

// Treats rectangles by style and state, and the listed shapes by the colour they already have. The
// two do not overlap, because "rect" is not among the shapes.
void SvgRecolourer::recolorSharedStyle(QDomElement &element, const QString &colourAttribute,
                                       IconStyle style, IconState state) const
{
    const QString tag = element.tagName();
    const ColourOpacity key(element.attribute(colourAttribute), element.attribute(kOpacity));
    if (tag == QLatin1String("rect")) {
        const auto row = m_styleStateTable.constFind(qMakePair(style.code, state.index));
        // Only the row's opacity is used. In style 1, state 1, a rect loses its own fill, takes
        // the inherited one or the SVG default of black, and gets opacity 0.8. The rows of style 9
        // have no opacity, so its rects stay unchanged.
        if (row != m_styleStateTable.constEnd() && !row->second.isEmpty()) {
            element.removeAttribute(colourAttribute);
            element.setAttribute(kOpacity, row->second);
        }
    }
    static const QStringList shapes { QStringLiteral("path"), QStringLiteral("g"),
                                      QStringLiteral("polyline"), QStringLiteral("line") };
    if (!shapes.contains(tag) || !state.isDerived())
        return;
    const auto replacement = m_colourTable.constFind(key);
    if (replacement != m_colourTable.constEnd()) {
        element.setAttribute(colourAttribute, replacement->first);
        element.setAttribute(kOpacity, replacement->second);
    }
}

// Colours paths by state alone, whatever colour they had. Both attributes are written even when
// absent, so a path without a fill gains one.
void SvgRecolourer::recolorByStyleState(QDomElement &element, const QString &colourAttribute,
                                        IconStyle style, IconState state) const
{
    if (!state.isDerived() || element.tagName() != QLatin1String("path"))
        return;
    const auto row = m_secondStyleStateTable.constFind(qMakePair(style.code, state.index));
    if (row == m_secondStyleStateTable.constEnd())
        return;
    element.setAttribute(colourAttribute, row->first);
    element.setAttribute(kOpacity, row->second);
}

// The colour table goes first, and the role counts only for a colour the table does not know,
// including a missing one. A known colour in a state that is not derived is therefore left alone
// even when a role is given.
void SvgRecolourer::recolorRoleStyle(QDomElement &element, const QString &colourAttribute,
                                     IconState state, const QString &role) const
{
    if (element.tagName() != QLatin1String("path"))
        return;
    // The stroke is recoloured only on a path that has a stroke and no fill attribute; otherwise
    // the fill is read and written. The opacity name below is chosen the same way, so the value is
    // changed where the icon already keeps it.
    const QString colourName
        = !element.hasAttribute(colourAttribute) && element.hasAttribute(kStroke) ? kStroke
                                                                                  : colourAttribute;
    const QString opacityName
        = !element.hasAttribute(kOpacity) && element.hasAttribute(kFillOpacity) ? kFillOpacity
                                                                                : kOpacity;
    const QString colour = element.attribute(colourName);

    // Looked up with an empty opacity whatever the path has, so unlike in the shared and group
    // styles an existing opacity does not prevent a match.
    const auto replacement = m_colourTable.constFind(ColourOpacity(colour, QString()));
    if (replacement != m_colourTable.constEnd()) {
        if (state.isDerived()) {
            element.setAttribute(colourName, replacement->first);
            element.setAttribute(opacityName, replacement->second);
        }
    } else if (!role.isEmpty()) {
        const auto roleColours = m_roleTable.constFind(role);
        if (roleColours != m_roleTable.constEnd()) {
            const QString &wanted
                = state.isDerived() ? roleColours->darkColour : roleColours->lightColour;
            // A path already in the wanted colour keeps its own opacity: with "zq-icon-primary" in
            // a derived state, a "#FFFFFF" path at 0.5 stays at 0.5 and does not become 0.95.
            if (colour != wanted) {
                element.setAttribute(colourName, wanted);
                element.setAttribute(opacityName,
                                     state.isDerived() ? roleColours->darkOpacity
                                                       : roleColours->lightOpacity);
            }
        }
    }

    if (state.isDisabled()) {
        // An absent opacity is the SVG default of 1; text that is no number reads as 0.
        const double opacity
            = element.hasAttribute(opacityName) ? element.attribute(opacityName).toDouble() : 1.0;
        // This comes last so that it scales the opacity just written: a derived "#1A1A1A" path
        // gets 0.95 and ends at 0.38, while an unchanged path without opacity ends at 0.4.
        element.setAttribute(opacityName, QString::number(opacity * 0.4));
    }
}

void SvgRecolourer::recolorStatusStyle(QDomElement &element, const QString &colourAttribute,
                                       IconState state) const
{
    const QString tag = element.tagName();
    // The table does have a row for state 0, but an empty one; without this return its empty
    // colour would overwrite the fill and stroke below.
    if ((tag != QLatin1String("rect") && tag != QLatin1String("path")) || state.index == 0
        || state.index == IconState::DerivedOffset)
        return;
    const auto row = m_styleStateTable.constFind(qMakePair(kStatusStyle, state.index));
    if (row == m_styleStateTable.constEnd())
        return;
    // Fill and stroke get the same colour, but only where the attribute exists, so an outline
    // drawn without a fill attribute does not become filled.
    if (element.hasAttribute(colourAttribute))
        element.setAttribute(colourAttribute, row->first);
    if (element.hasAttribute(kStroke))
        element.setAttribute(kStroke, row->first);
    setIfGiven(element, kOpacity, row->second);
}

void SvgRecolourer::recolorGroupStyle(QDomElement &parent, QDomElement &element,
                                      const QString &colourAttribute, IconState state) const
{
    const QString tag = element.tagName();
    // Looked up before anything is written, so the match rests on the colour and opacity the
    // element has on arrival.
    const auto replacement = m_colourTable.constFind(
        ColourOpacity(element.attribute(colourAttribute), element.attribute(kOpacity)));
    const bool replaced = replacement != m_colourTable.constEnd();

    if (tag == QLatin1String("g") && state.isDerived()) {
        // The group's new opacity lands on its context element, not on the group itself.
        if (replaced) {
            element.setAttribute(colourAttribute, replacement->first);
            parent.setAttribute(kOpacity, replacement->second);
        }
        return;
    }
    if (tag != QLatin1String("path") && tag != QLatin1String("polygon"))
        return;
    if (state.isDerived() && replaced) {
        setIfGiven(element, colourAttribute, replacement->first);
        setIfGiven(element, kOpacity, replacement->second);
    }
    // Runs after the colour table, so a row's values win over it: in state 7 an existing fill ends
    // as "#FFFFFF" with opacity 0.4. In state 3 the row has no opacity, and the path keeps the one
    // it has by then.
    const auto row = m_styleStateTable.constFind(qMakePair(kGroupStyle, state.index));
    if (row == m_styleStateTable.constEnd())
        return;
    if (!row->first.isEmpty()) {
        if (element.hasAttribute(colourAttribute))
            element.setAttribute(colourAttribute, row->first);
        if (element.hasAttribute(kStroke))
            element.setAttribute(kStroke, row->first);
    }
    setIfGiven(element, kOpacity, row->second);
}

// Images rather than pixmaps, so the preload worker can render off the GUI thread.
QImage SvgRecolourer::renderOnTransparent(QSvgRenderer &renderer, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An empty or invalid size, or a failed allocation, gives a null image, which cannot be
    // painted on.
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised pixels, and the SVG covers only part of them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Content that passes the bounded check but that Qt cannot load also gives a null image here,
// whereas the recolouring path returns a blank one.
QImage SvgRecolourer::renderPlainFile(const QString &path, const QSize &size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QByteArray svg;
    QSvgRenderer renderer;
    if (!BoundedXml::readAccepted(file, &svg, "PhotoSkinResourceLoader::loadThemedIcon",
                                  QStringLiteral("[path:%1]").arg(path))
        || !renderer.load(svg))
        return QImage();
    return renderOnTransparent(renderer, size);
}
