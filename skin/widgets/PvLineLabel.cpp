/*
 * Paints one thin separator line whose look depends on a kind number. At each paint lookOf turns
 * the kind, the current skin, the on-dark flag and the widget's geometry into a colour, an opacity
 * and a line, which paintEvent then draws. Nothing is cached, so a resize or a skin switch shows
 * at the next repaint. Some kinds take their colour from the skin's options, the others from fixed
 * values.
 */
#include "skin/widgets/PvLineLabel.h"

#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionFullScreenControlPanelBar.h"
#include "skin/options/PhotoOptionPvControlPanelBar.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/PhotoOptionZqLine.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/SkinIcons.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

namespace {

// How one kind draws: an invalid colour means the kind draws nothing.
struct LineLook
{
    QColor colour;
    // Applied by the painter on top of the colour's own alpha, so a look can be faded by either
    // one.
    qreal opacity = 1.0;
    QLine line;
};

QColor withAlpha(const char *name, qreal alpha)
{
    QColor colour { QLatin1String(name) };
    colour.setAlphaF(alpha);
    return colour;
}

// The cast gives null both when no option is found and when it is of another type, so callers need
// only one check before they read a colour.
template<typename Option> Option *lineOption(const char *name)
{
    return qobject_cast<Option *>(skin::findOption(applicationOptionRoot(), QByteArray(name)));
}

// The light and the dark look of the kinds that only change colour with the background.
LineLook lightOrDark(bool dark, const QLine &line)
{
    return dark ? LineLook { QColor(QLatin1String("#FFFFFF")), 0.1, line }
                : LineLook { QColor(QLatin1String("#E4E6EB")), 1.0, line };
}

// A missing option becomes an invalid colour, which makes paintEvent draw nothing.
QColor zqLineColour(bool tab)
{
    const auto *option = lineOption<PhotoOptionZqLine>("ZqLine");
    if (!option)
        return QColor();
    return tab ? option->tab() : option->regular();
}

// The dark and the light separator come from two unrelated option types, so each needs its own
// typed lookup.
QColor controlBarSeparator(bool dark)
{
    if (dark) {
        const auto *option
            = lineOption<PhotoOptionFullScreenControlPanelBar>("FullScreenControlPanelBar");
        return option ? option->separator() : QColor();
    }
    const auto *option = lineOption<PhotoOptionPvControlPanelBar>("PvControlPanelBar");
    return option ? option->separator() : QColor();
}

// Maps a kind to its look. Lengths written as numbers are scaled with the density, while those
// taken from the size or the contents rectangle are already in widget pixels. The on-dark flag
// counts only for kinds 2, 3, 7 and 12; the others ignore it.
LineLook lookOf(int kind, bool onDark, const QSize &size, const QRect &contents)
{
    const bool dark = SkinTileHost::isDarkSkin();
    const int w = size.width();
    const int h = size.height();
    switch (kind) {
    case 0:
        return { zqLineColour(false), 1.0, QLine(0, 0, 0, dpiScaled(14)) };
    case 1:
        return { QColor(QLatin1String("#F0F0F0")), 1.0, QLine(0, 0, dpiScaled(216), 0) };
    case 2:
        // Either a dark skin or a dark background under a light skin selects the faint white line.
        // It runs along the top edge of the contents.
        return lightOrDark(
            onDark || dark,
            QLine(contents.left(), contents.top(), contents.right(), contents.top()));
    case 3: {
        // The vertical line stands in the middle of the contents: with left 0 and width 9, x is 4
        // after the integer division.
        const int x = contents.left() + contents.width() / 2;
        return lightOrDark(onDark || dark,
                           QLine(x, contents.top(), x, contents.top() + contents.height()));
    }
    case 4:
        return dark ? LineLook { QColor(QLatin1String("#36425A")), 0.15, QLine(0, 0, w, 0) }
                    : LineLook { QColor(QLatin1String("#F0F0F0")), 1.0, QLine(0, 0, w, 0) };
    case 5:
    case 6:
        // Follows the skin alone, unlike kinds 2 and 3, and has a fixed length of 16 scaled pixels
        // whatever the widget's height.
        return lightOrDark(dark, QLine(0, 0, 0, dpiScaled(16)));
    case 7:
        return { dark || onDark ? withAlpha("#EBF1FF", 0.2) : withAlpha("#111317", 0.1), 1.0,
                 QLine(0, 0, 0, h) };
    case 8:
        return { zqLineColour(true), 1.0, QLine(0, 0, 0, h) };
    case 9:
        return { QColor(QLatin1String(dark ? "#DBE5FF" : "#132440")), 0.3, QLine(0, 0, w, 0) };
    case 10:
        return { withAlpha("#111317", 0.1), 1.0, QLine(0, 0, 0, h) };
    case 11:
        return { withAlpha("#FFFFFF", 0.1), 1.0, QLine(0, 0, 0, h) };
    case 12:
        return { controlBarSeparator(onDark || dark), 1.0, QLine(0, 0, 0, h) };
    case 13: {
        // Covers the middle half of the height: for h = 20 the quarter is 5 and the line runs from
        // 5 to 10 + 5 = 15.
        const int quarter = h / 4;
        return { withAlpha("#FFFFFF", 0.15), 1.0, QLine(0, quarter, 0, h / 2 + quarter) };
    }
    default:
        // An unknown kind gets a default look, whose colour is invalid, so nothing is drawn.
        return {};
    }
}

} // namespace

PvLineLabel::PvLineLabel(QWidget *parent, int kind, bool onDark)
    : QLabel(parent)
    , m_kind(kind)
    , m_onDark(onDark)
{
}

PvLineLabel::~PvLineLabel() = default;

bool PvLineLabel::event(QEvent *event)
{
    // A separator is no click target: the press must not fall through to the panel beneath.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QLabel::event(event);
}

void PvLineLabel::paintEvent(QPaintEvent *)
{
    const LineLook look = lookOf(m_kind, m_onDark, size(), contentsRect());
    if (!look.colour.isValid())
        return;
    QPainter painter(this);
    // Kind 0 keeps the plain one-pixel cosmetic pen; the others scale their pen with the density.
    if (m_kind == 0)
        painter.setPen(look.colour);
    else
        painter.setPen(
            QPen(look.colour, dpiScaled(1), Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    // Multiplies with the colour's alpha: kind 10 has alpha 0.1 and opacity 1.0 and so shows at
    // 0.1, while kind 9 has a solid colour and shows at its opacity of 0.3.
    painter.setOpacity(look.opacity);
    painter.drawLines(&look.line, 1);
}
