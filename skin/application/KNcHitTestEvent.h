#pragma once

#include "skin/application/KEvent.h"

#include <QPoint>

namespace skin {

// Asks the widget under the pointer whether that point of a frameless window is its caption.
// A receiver that wants to drag the window there changes the result (title bars write 2); the
// value itself is not looked at, only that it is no longer 1 (the client area).
class KNcHitTestEvent : public KEvent
{
public:
    static constexpr QEvent::Type kHitTest = QEvent::Type(32868);
    static constexpr int kClient = 1;
    static constexpr int kCaption = 2;

    // pos is in the receiver's coordinates; message is the input event being tested.
    KNcHitTestEvent(const QPoint &pos, void *message)
        : KEvent(kHitTest)
        , m_pos(pos)
        , m_message(message)
    {
    }

    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }
    QPoint pos() const { return m_pos; }
    void *message() const { return m_message; }

private:
    int m_result = kClient;
    QPoint m_pos;
    void *m_message;
};

} // namespace skin
