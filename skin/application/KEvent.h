#pragma once

#include <QEvent>

namespace skin {

// The skin library's own event. With kSkinChanged it tells a skinned widget that the skin
// changed; the widget reloads its colours and icons and accepts it by returning true.
class KEvent : public QEvent
{
public:
    static constexpr QEvent::Type kSkinChanged = QEvent::Type(32869);

    explicit KEvent(QEvent::Type type = kSkinChanged)
        : QEvent(type)
    {
    }
};

} // namespace skin
