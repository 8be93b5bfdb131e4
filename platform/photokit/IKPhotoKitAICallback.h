#pragma once

#include <QUuid>
#include <QtGlobal>

namespace platform {

// The outcome of a kit call that reports one: negative on failure.
using KitResult = qint32;
constexpr KitResult kKitOk = 0;
constexpr KitResult kKitFail = KitResult(0x80004005);
constexpr KitResult kKitNoInterface = KitResult(0x80004002);

// The base of the kit's reference-counted objects: an object asked for an interface it has
// hands it out with one more reference; the last Release frees the object.
class IKUnknown
{
public:
    static const QUuid kIid;

    virtual KitResult QueryInterface(const QUuid &iid, void **out) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    virtual ~IKUnknown() = default;
};

// What the AI operation calls when its initialisation ended, with the application type it was
// given. It may call from a thread of its own.
class IKPhotoKitAICallback : public IKUnknown
{
public:
    static const QUuid kIid;

    virtual KitResult OnComplete(int appType, bool success) = 0;
};

} // namespace platform
