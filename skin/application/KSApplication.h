#pragma once

#include "platform/suite/KCoreApplication.h"

#include <QAbstractNativeEventFilter>
#include <QSet>

class QWidget;

namespace skin {

// The application base of the skin library. It gives every window the same starting look
// (palette and font), keeps the set of skinned widgets that receive the skin-changed event, and
// lets ordinary widgets declare parts of a frameless window to be its caption: a left press
// there is offered to the widget under the pointer as a KNcHitTestEvent, and an answer other
// than "client" moves the window through the window manager.
//
// GUI thread only.
class KSApplication : public KCoreApplication, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    KSApplication(int &argc, char **argv, const QString &appName, const QString &orgName,
                  const QString &options, int flag);
    ~KSApplication() override;

    void addSkinWidget(QWidget *w);
    void removeSkinWidget(QWidget *w);
    const QSet<QWidget *> &skinWidgets() const { return m_skinWidgets; }

    // No native message of this system is a hit test, so every message goes on to Qt; kept as
    // the fallback that the application's own filter calls.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

    // The application object loads the named skin and announces it (sendSkinChanged); the
    // base loads nothing and reports failure.
    virtual bool changeSkin(const QString &skinName);

    // The hit test of window, the widget that owns the native window under the pointer, at
    // globalPos: the deepest child there (or window itself) gets a KNcHitTestEvent. True when it
    // changed the result; *result is then 2 (caption) for a top-level window and -1
    // (transparent, the parent decides) for a native child.
    static bool hitTest(QWidget *window, const QPoint &globalPos, void *message, long *result);

    static constexpr long kHitCaption = 2;
    static constexpr long kHitTransparent = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Sends one skin-changed event to every registered widget.
    void sendSkinChanged();

private:
    // The left press on a frameless window that hits a caption starts the window move.
    bool moveByCaption(QWidget *receiver, QEvent *event);

    QSet<QWidget *> m_skinWidgets;
};

} // namespace skin
