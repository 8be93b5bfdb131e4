/*
 * Sets up a scroll area whose thin vertical bar gets its look from a style sheet. The constructor
 * fixes the policies once and ends with applySkinStyle, which finds the scroll-bar option in the
 * current skin's table, turns its colours into text and puts them into the sheet. No colour is
 * kept in a member, so applySkinStyle must run again before a new skin shows.
 */
#include "skin/widgets/PCommonScrollArea.h"

#include "foundation/helpers/TextHelpers.h"
#include "skin/options/KSkinOption.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/style/PhotoStyleHost.h"

#include <QColor>
#include <QScrollBar>
#include <QVariant>

namespace {

const QString &scrollBarTemplate()
{
    // The bar is 12px wide with 6px of padding on the right, which leaves 12 - 6 = 6px for the
    // handle.
    static const QString kTemplate = QStringLiteral(
        "QScrollArea{background:transparent;}"
        "QScrollArea QScrollBar:vertical{background:transparent;width:12px;padding-right:6px;}"
        "QScrollArea QScrollBar::handle:vertical{border-radius:3px;background:%1;width:6px;}"
        "QScrollArea QScrollBar::handle:vertical:hover{border-radius:3px;background:%2;"
        "width:6px;}"
        "QScrollArea QScrollBar::handle:vertical:pressed{border-radius:3px;background:%3;"
        "width:6px;}"
        "QScrollArea QScrollBar::add-line:vertical {height:0;width:0;"
        "subcontrol-position:bottom;}"
        "QScrollArea QScrollBar::sub-line:vertical {height:0;width:0;subcontrol-position:top;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;"
        "border-radius:3px;}");
    return kTemplate;
}

// The property is looked up by name at run time: a name the option lacks gives an invalid variant
// and so an invalid colour, not a compile error.
QString rgbaOf(const skin::KSkinOption *option, const char *property)
{
    return colorToRgbaString(option->property(property).value<QColor>());
}

} // namespace

PCommonScrollArea::PCommonScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    horizontalScrollBar()->hide();
    viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    applySkinStyle();
}

PCommonScrollArea::~PCommonScrollArea() = default;

void PCommonScrollArea::applySkinStyle()
{
    PhotoStyleHost *host = PhotoStyleHost::current();
    const PhotoOptionRoot *root = host ? host->skinTable() : nullptr;
    const skin::KSkinOption *option
        = root ? skin::findOption(root, QByteArrayLiteral("ZqScrollbar")) : nullptr;
    if (!option) {
        setStyleSheet(scrollBarTemplate());
        return;
    }
    // The three-argument arg fills %1, %2 and %3 in one pass, so the order must stay normal,
    // hover, pressed.
    setStyleSheet(scrollBarTemplate().arg(rgbaOf(option, "bg"), rgbaOf(option, "bghover"),
                                          rgbaOf(option, "bgclicked")));
}
