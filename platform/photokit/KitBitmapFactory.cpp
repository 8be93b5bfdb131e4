/*
 * Creates the linked layer's objects, a new one for each call. Readers, values and streams start
 * empty and independent, while AI operations share the factory's classifier. A table loaded
 * through one operation therefore serves the others too.
 */
#include "platform/photokit/KitBitmapFactory.h"

#include "platform/photokit/KitAIOperation.h"
#include "platform/photokit/KitBitmapAdapter.h"
#include "platform/photokit/KitBitmapIOPluginMgr.h"
#include "platform/photokit/KitBitmapReader.h"
#include "platform/photokit/KitMemoryStream.h"
#include "platform/photokit/KitVarValue.h"

namespace platform {

KitBitmapFactory::KitBitmapFactory(std::shared_ptr<KitHueClassifier> classifier,
                                   std::function<QString()> aiPackageFolder)
    : m_classifier(std::move(classifier))
    , m_aiPackageFolder(std::move(aiPackageFolder))
{
}

std::unique_ptr<IKBitmapReader> KitBitmapFactory::CreateBitmapReader()
{
    return std::make_unique<KitBitmapReader>();
}

std::unique_ptr<IKVarValue> KitBitmapFactory::CreateVarValue()
{
    return std::make_unique<KitVarValue>();
}

// Shared ownership lets the reader given the stream hold it as well as the caller.
std::shared_ptr<IKMemoryStream> KitBitmapFactory::CreateMemoryStream()
{
    return std::make_shared<KitMemoryStream>();
}

std::unique_ptr<IKBitmapIOPluginMgr> KitBitmapFactory::CreateBitmapIOPluginMgr()
{
    return std::make_unique<KitBitmapIOPluginMgr>();
}

std::unique_ptr<IKBitmapAdapter> KitBitmapFactory::CreateBitmapAdapter()
{
    return std::make_unique<KitBitmapAdapter>();
}

// The operation gets its own copy of the folder function, which it calls at each accepted
// Initialize, not here.
std::unique_ptr<IKAIOperation> KitBitmapFactory::CreateAIOperation()
{
    return std::make_unique<KitAIOperation>(m_classifier, m_aiPackageFolder);
}

} // namespace platform
