#pragma once

#include "platform/photokit/IKAIOperation.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

class KitHueClassifier;

// The linked layer's AI operation over the stand-in classifier. Initialize reads the package
// table on a thread of its own and reports through the callback from that thread; the operation
// waits for that thread when it goes.
class KitAIOperation : public IKAIOperation
{
public:
    KitAIOperation(std::shared_ptr<KitHueClassifier> classifier,
                   std::function<QString()> packageFolder);
    ~KitAIOperation() override;

    // False without a callback or while an earlier initialisation still runs.
    bool Initialize(int appType, IKPhotoKitAICallback *callback) override;
    std::unique_ptr<KitScoreArray> Classify(const IKBitmap &bitmap) override;

private:
    std::shared_ptr<KitHueClassifier> m_classifier;
    std::function<QString()> m_packageFolder;
    std::thread m_initialisation;
    std::atomic<bool> m_initialising { false };
};

} // namespace platform
