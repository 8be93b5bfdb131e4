/*
 * Sends chosen control and primitive elements to one virtual hook each and leaves the rest to
 * QProxyStyle. By default a hook calls the QProxyStyle version, which hands the drawing to the
 * base style; only the shadow-border hook draws nothing. To route another element, add a case here
 * and a hook whose default passes the same element on.
 */
#include "platform/suite/KLiteStyle.h"

#include <QApplication>
#include <QStyleFactory>

// QProxyStyle owns the style it wraps, whether it was passed in or created here.
KLiteStyle::KLiteStyle(QStyle *base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void KLiteStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    switch (element) {
    case CE_Splitter:
        drawControl_Splitter(option, painter, widget);
        break;
    case CE_MenuItem:
        drawControl_MenuItem(option, painter, widget);
        break;
    case CE_ProgressBar:
        // Where the base style leaves this element to Qt's common style, that style asks the proxy
        // for the groove and the contents in turn, so their hooks run as well.
        drawControl_ProgressBar(option, painter, widget);
        break;
    case CE_ProgressBarGroove:
        drawControl_ProgressBarGroove(option, painter, widget);
        break;
    case CE_ProgressBarContents:
        drawControl_ProgressBarContents(option, painter, widget);
        break;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
        break;
    }
}

void KLiteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    // PE_KShadowBorder is PE_CustomBase + 1, a value without an enumerator in Qt, so the switch
    // runs on the plain number.
    switch (uint(element)) {
    case PE_PanelMenu:
        drawPrimitive_MenuPanel(option, painter, widget);
        break;
    case PE_IndicatorBranch:
        drawPrimitive_KLiteTreeIndicatorBranch(option, painter, widget);
        break;
    case uint(PE_KShadowBorder):
        drawPrimitive_KShadowBorder(option, painter, widget);
        break;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        break;
    }
}

void KLiteStyle::setStyleToApp()
{
    // QApplication takes ownership, so the style must be created with new and not deleted by the
    // caller.
    QApplication::setStyle(this);
}

void KLiteStyle::drawControl_Splitter(const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    // The qualified call matters here and in the other hooks: a plain drawControl would dispatch
    // back to this hook and never end.
    QProxyStyle::drawControl(CE_Splitter, option, painter, widget);
}

void KLiteStyle::drawControl_MenuItem(const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    QProxyStyle::drawControl(CE_MenuItem, option, painter, widget);
}

void KLiteStyle::drawPrimitive_MenuPanel(const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(PE_PanelMenu, option, painter, widget);
}

// Nothing is passed on, because Qt's own styles do not know this custom element.
void KLiteStyle::drawPrimitive_KShadowBorder(const QStyleOption *, QPainter *,
                                             const QWidget *) const
{
}

void KLiteStyle::drawPrimitive_KLiteTreeIndicatorBranch(const QStyleOption *option,
                                                        QPainter *painter,
                                                        const QWidget *widget) const
{
    // QTreeView asks for this once per indentation level, so an override runs several times for a
    // nested row.
    QProxyStyle::drawPrimitive(PE_IndicatorBranch, option, painter, widget);
}

void KLiteStyle::drawControl_ProgressBar(const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const
{
    QProxyStyle::drawControl(CE_ProgressBar, option, painter, widget);
}

void KLiteStyle::drawControl_ProgressBarGroove(const QStyleOption *option, QPainter *painter,
                                               const QWidget *widget) const
{
    QProxyStyle::drawControl(CE_ProgressBarGroove, option, painter, widget);
}

void KLiteStyle::drawControl_ProgressBarContents(const QStyleOption *option, QPainter *painter,
                                                 const QWidget *widget) const
{
    QProxyStyle::drawControl(CE_ProgressBarContents, option, painter, widget);
}
