/*
 * Sets the starting palette and font, passes skin changes on to registered widgets, and turns
 * presses on a caption into window moves. As an event filter on the application object it sees a
 * mouse press before the pressed widget does. The press goes from eventFilter to moveByCaption,
 * which asks hitTest, and hitTest lets the widget under the pointer decide. The set of skinned
 * widgets holds plain pointers, so a widget must be removed before it is destroyed.
 */
#include "skin/application/KSApplication.h"

#include "platform/suite/KFontHelper.h"
#include "skin/application/KEvent.h"
#include "skin/application/KNcHitTestEvent.h"

#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>

namespace skin {

namespace {

void setButtonTextColours(QPalette &palette)
{
    palette.setBrush(QPalette::Active, QPalette::ButtonText, QColor(0x42, 0x42, 0x42));
    palette.setBrush(QPalette::Inactive, QPalette::ButtonText, QColor(0x42, 0x42, 0x42));
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, QColor(0xB1, 0xB1, 0xB1));
}

// The widget whose native window receives input at this widget: the nearest native ancestor.
QWidget *nativeOwner(QWidget *widget)
{
    // The loop ends at the latest at the top-level widget, for which isWindow is true.
    while (!widget->isWindow() && !widget->testAttribute(Qt::WA_NativeWindow))
        widget = widget->parentWidget();
    return widget;
}

} // namespace

KSApplication::KSApplication(int &argc, char **argv, const QString &appName, const QString &orgName,
                             const QString &options, int flag)
    : KCoreApplication(argc, argv, appName, orgName, options, flag != 0)
{
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    // The current palette is changed and set again, so the roles other than ButtonText keep their
    // colours.
    QPalette appPalette = QGuiApplication::palette();
    setButtonTextColours(appPalette);
    QApplication::setPalette(appPalette);
    QApplication::setFont(QFont(KFontHelper::uiFontFamily(), KFontHelper::uiFontSize()));
    installNativeEventFilter(this);
    installEventFilter(this);
}

KSApplication::~KSApplication()
{
    removeEventFilter(this);
    removeNativeEventFilter(this);
    m_skinWidgets.clear();
}

void KSApplication::addSkinWidget(QWidget *w)
{
    m_skinWidgets.insert(w);
}

void KSApplication::removeSkinWidget(QWidget *w)
{
    if (m_skinWidgets.isEmpty())
        return;
    m_skinWidgets.remove(w);
    m_skinWidgets.squeeze();
}

bool KSApplication::nativeEventFilter(const QByteArray &, void *, long *)
{
    return false;
}

bool KSApplication::changeSkin(const QString &)
{
    return false;
}

void KSApplication::sendSkinChanged()
{
    // A receiver may unregister itself or others while handling the event.
    const QSet<QWidget *> receivers = m_skinWidgets;
    // The loop walks a copy, since changing the set would invalidate its iterators. The check
    // against the live set skips a widget that an earlier receiver has removed and perhaps
    // deleted.
    for (QWidget *w : receivers) {
        if (!m_skinWidgets.contains(w))
            continue;
        // Each receiver gets a fresh event, so no accepted state carries over from the one before.
        KEvent event(KEvent::kSkinChanged);
        QCoreApplication::sendEvent(w, &event);
    }
}

bool KSApplication::hitTest(QWidget *window, const QPoint &globalPos, void *message, long *result)
{
    if (!window)
        return false;
    const QPoint local = window->mapFromGlobal(globalPos);
    QWidget *target = window->childAt(local);
    // childAt finds nothing where no child lies; the window itself is asked then.
    if (!target)
        target = window;
    // The event carries the point in the target's coordinates: for a child placed at (10, 5),
    // window point (30, 12) becomes (20, 7).
    KNcHitTestEvent event(target->mapFrom(window, local), message);
    QCoreApplication::sendEvent(target, &event);
    if (event.result() == KNcHitTestEvent::kClient)
        return false;
    if (result)
        *result = window->isWindow() ? kHitCaption : kHitTransparent;
    return true;
}

bool KSApplication::eventFilter(QObject *watched, QEvent *event)
{
    // Presses also pass through here on their way to QWindow objects; the widget check keeps those
    // out and makes the cast valid.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
        return moveByCaption(static_cast<QWidget *>(watched), event);
    return KCoreApplication::eventFilter(watched, event);
}

bool KSApplication::moveByCaption(QWidget *receiver, QEvent *event)
{
    const auto *press = static_cast<QMouseEvent *>(event);
    QWidget *top = receiver->window();
    if (press->button() != Qt::LeftButton || !(top->windowFlags() & Qt::FramelessWindowHint))
        return false;
    // The value is not used here: 2 and -1 both mean a caption was hit, and hitTest's return value
    // already says so.
    long answer = 0;
    if (!hitTest(nativeOwner(receiver), press->globalPos(), event, &answer))
        return false;
    // A native child answers "transparent": the press belongs to the window above it, which
    // is the one the window manager moves.
    if (QWindow *handle = top->windowHandle())
        handle->startSystemMove();
    // Returning true consumes the press, so the pressed widget does not receive it.
    return true;
}

} // namespace skin
