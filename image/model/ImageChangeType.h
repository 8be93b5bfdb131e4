#pragma once

#include <QMetaType>

// What happened to a picture, as the controller tells the views.
enum ImageChangeType : int {
    ImageRenamed = 0,
    ImageRemoved = 2,
};

Q_DECLARE_METATYPE(ImageChangeType)
