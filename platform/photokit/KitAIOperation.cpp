/*
 * Loads the classifier's hue table on a worker thread and classifies frames on the caller's
 * thread. The worker clears the busy flag before it reports, and a failed read leaves an earlier
 * table in place.
 */
#include "platform/photokit/KitAIOperation.h"

#include "platform/photokit/IKPhotoKitAICallback.h"
#include "platform/photokit/KitBitmap.h"
#include "platform/photokit/KitHueClassifier.h"
#include "platform/photokit/KitScoreArray.h"

namespace platform {

KitAIOperation::KitAIOperation(std::shared_ptr<KitHueClassifier> classifier,
                               std::function<QString()> packageFolder)
    : m_classifier(std::move(classifier))
    , m_packageFolder(std::move(packageFolder))
{
}

KitAIOperation::~KitAIOperation()
{
    // The worker uses this object's members, and destroying a joinable std::thread ends the
    // process, so it is joined first.
    if (m_initialisation.joinable())
        m_initialisation.join();
}

bool KitAIOperation::Initialize(int appType, IKPhotoKitAICallback *callback)
{
    if (!callback || m_initialising)
        return false;
    // A worker that has ended stays joinable until joined, and assigning over it would end the
    // process.
    if (m_initialisation.joinable())
        m_initialisation.join();
    m_initialising = true;
    const QString folder = m_packageFolder ? m_packageFolder() : QString();
    m_initialisation = std::thread([this, folder, appType, callback] {
        QVector<double> hueStarts;
        const bool loaded = KitHueClassifier::readPackage(folder, &hueStarts);
        if (loaded)
            m_classifier->setTable(hueStarts);
        m_initialising = false;
        callback->OnComplete(appType, loaded);
    });
    return true;
}

std::unique_ptr<KitScoreArray> KitAIOperation::Classify(const IKBitmap &bitmap)
{
    // A frame of another IKBitmap type gives null, just as a missing table does.
    const auto *frame = dynamic_cast<const KitBitmap *>(&bitmap);
    return frame ? m_classifier->classify(frame->image()) : nullptr;
}

} // namespace platform
