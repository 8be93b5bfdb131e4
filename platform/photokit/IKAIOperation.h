#pragma once

#include <memory>

namespace platform {

class IKBitmap;
class IKPhotoKitAICallback;
class KitScoreArray;

// The kit's picture classification. Initialize starts loading the classifier's package and
// answers at once; the end is reported through the callback, which must outlive the operation.
// Classify answers only once some operation of the same kit finished its initialisation.
class IKAIOperation
{
public:
    virtual ~IKAIOperation() = default;
    virtual bool Initialize(int appType, IKPhotoKitAICallback *callback) = 0;
    // Null when the bitmap cannot be classified.
    virtual std::unique_ptr<KitScoreArray> Classify(const IKBitmap &bitmap) = 0;
};

} // namespace platform
