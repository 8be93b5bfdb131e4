/*
 * Builds style-sheet texts by filling numbered markers in fixed templates. Each template is a
 * static string made once, and each call returns a filled copy, except scrollAreaStyleSheet, which
 * returns its markers open for the caller. paneScrollAreaStyleSheet is such a caller and fills
 * them with the panes' colours.
 */
#include "skin/widgets/SkinStyleSheets.h"

#include "platform/suite/DpiScale.h"

namespace {

constexpr int kIndicatorSize = 16;

QString checkBoxPictureName(int size)
{
    switch (size) {
    case 0:
        return QStringLiteral("newcheckbox_s");
    case 1:
        return QStringLiteral("newcheckbox_m");
    default:
        return QString();
    }
}

} // namespace

QString checkBoxStyleSheet(int size, bool light)
{
    // %1 is the picture's base name, %2 the indicator's edge, %3 the picture folder and %4 the
    // text colour; a marker used several times is replaced everywhere. Size 0 with light set gives
    // ":/1x/checkbox/newcheckbox_s_checked.svg" for the checked state. The resource tree must hold
    // files under exactly these names.
    static const QString kTemplate = QStringLiteral(
        "QCheckBox{color:%4;outline:none;padding:0px;}"
        "QCheckBox::indicator{width:%2px;height:%2px;}"
        "QCheckBox::indicator:checked{image: url(:/1x/%3/%1_checked.svg);}"
        "QCheckBox::indicator:checked:hover{image: url(:/1x/%3/%1_checked-active.svg);}"
        "QCheckBox::indicator:checked:pressed{image: url(:/1x/%3/%1_checked-selected.svg);}"
        "QCheckBox::indicator:unchecked{image: url(:/1x/%3/%1.svg);}"
        "QCheckBox::indicator:unchecked:hover{image: url(:/1x/%3/%1-active.svg);}"
        "QCheckBox::indicator:unchecked:pressed{image: url(:/1x/%3/%1-selected.svg);}");
    // The 'g' format writes the scaled length with at most six significant digits and no trailing
    // zeros, so 16 stays "16".
    return kTemplate.arg(
        checkBoxPictureName(size), QString::number(dpiScaled(kIndicatorSize), 'g', 6),
        light ? QStringLiteral("checkbox") : QStringLiteral("checkbox_phantom"),
        light ? QStringLiteral("#36425A") : QStringLiteral("rgba(255,255,255,50%)"));
}

QString lineEditStyleSheet(const QString &textColour, const QString &radius, const QString &border,
                           const QString &hoverBorder, const QString &focusBorder,
                           const QString &disabledText, const QString &background,
                           const QString &focusWidth)
{
    // The markers are numbered by the order of the parameters, not by their place in the text, so
    // %7, the background, comes first. The hover and focus rules weigh the same, and the later one
    // wins, so a focused field under the mouse keeps its focus border.
    static const QString kTemplate = QStringLiteral("\n"
                                                    "\t\t\t\tQLineEdit{\n"
                                                    "\t\t\t\t\tbackground: %7;\n"
                                                    "\t\t\t\t\tcolor: %1;\n"
                                                    "\t\t\t\t\toutline:none;\n"
                                                    "\t\t\t\t\tborder-radius: %2px;\n"
                                                    "\t\t\t\t\tborder: 1px solid %3;\n"
                                                    "\t\t\t\t}\n"
                                                    "\t\t\t\tQLineEdit:hover{\n"
                                                    "\t\t\t\t\tborder: 1px solid %4;\n"
                                                    "\t\t\t\t}\n"
                                                    "\t\t\t\tQLineEdit:focus{\n"
                                                    "\t\t\t\t\tborder: %8px solid  %5;\n"
                                                    "\t\t\t\t}\n"
                                                    "\t\t\t\tQLineEdit:disabled{\n"
                                                    "\t\t\t\t\tcolor: %6;\n"
                                                    "\t\t\t\t}\n");
    // One call fills all eight markers in a single pass. With chained calls, a value that itself
    // contained a percent sign and a digit could be taken for a marker.
    return kTemplate.arg(textColour, radius, border, hoverBorder, focusBorder, disabledText,
                         background, focusWidth);
}

QString scrollAreaStyleSheet()
{
    // %1 occurs twice, for the bar and for the page areas beside the handle, so both get the same
    // background. The line buttons are given no size, which leaves only the handle to drag, and
    // min-height keeps that handle from shrinking below 20px in long contents.
    static const QString kTemplate = QStringLiteral(
        "QScrollArea{background:transparent;}"
        "QScrollArea QScrollBar:vertical{background:%1;width:8px;padding-right:%2px;"
        "padding-left:0px;}"
        "QScrollArea QScrollBar::handle:vertical{border-radius:3px;background:%3;width:6px;"
        "min-height:20px}"
        "QScrollArea QScrollBar::handle:vertical:hover{border-radius:3px;background:%4;"
        "width:6px;}"
        "QScrollArea QScrollBar::handle:vertical:pressed{border-radius:3px;background:rgba%5;"
        "width:6px;}"
        "QScrollArea QScrollBar::add-line:vertical {height:0;width:0;"
        "subcontrol-position:bottom;}"
        "QScrollArea QScrollBar::sub-line:vertical {height:0;width:0;subcontrol-position:top;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:%1;"
        "border-radius:3px;}");
    return kTemplate;
}

QString paneScrollAreaStyleSheet(bool dark, int rightPadding)
{
    // Only the red, green and blue parts; the opacity is added below for each state of the handle.
    const QString ink = dark ? QStringLiteral("219,229,255") : QStringLiteral("19,36,64");
    // A percent sign followed by a bracket is no marker, so "10%)" survives the inner arg call and
    // a dark pane's handle becomes "rgba(219,229,255,10%)". The pressed colour is passed without
    // the word rgba because the template already has it before %5; adding it here would double the
    // word and spoil that rule.
    return scrollAreaStyleSheet().arg(QStringLiteral("transparent"), QString::number(rightPadding),
                                      QStringLiteral("rgba(%1,10%)").arg(ink),
                                      QStringLiteral("rgba(%1,20%)").arg(ink),
                                      QStringLiteral("(%1,30%)").arg(ink));
}
