#include "app/entry/StartupMetaTypes.h"

#include "image/model/ImageChangeType.h"
#include "image/model/ImageWrapper.h"

#include <QImage>
#include <QMetaType>
#include <QSharedPointer>

void registerStartupMetaTypes()
{
    // Signals that hand a picture on by reference are queued under the reference's own name.
    qRegisterMetaType<QSharedPointer<QImage>>("QSharedPointer<QImage>&");
    qRegisterMetaType<QSharedPointer<ImageWrapper>>("QSharedPointer<ImageWrapper>");
    qRegisterMetaType<ImageChangeType>("ImageChangeType");
}
