#pragma once

#include "platform/photokit/UnknownAgent.h"

#include <QString>
#include <memory>

class ImageClassifyStore;
class ImageFormats;
class PImageAnalysisMgr;
class PhotoAILib;
class PhotoClassifyPluginHost;
class PhotoPluginManager;
class UploadCheck;

namespace platform {
class PhotoKitLibrary;
}

// The AI categories of the application: the photo kit's classification client, the store of
// known codes ("imageclassify.db" below the maker's folder) and the manager the browser asks.
// One per process, built by the application once the format registry exists.
class PictureClassification
{
public:
    PictureClassification(platform::PhotoKitLibrary &photoKit, const ImageFormats &formats,
                          PhotoPluginManager *plugins, UploadCheck &uploads,
                          const QString &storePath);
    ~PictureClassification();

    PImageAnalysisMgr &manager() const { return *m_manager; }

    // The store's file for the maker's folder.
    static QString storePathIn(const QString &makerFolder);

private:
    std::unique_ptr<PhotoClassifyPluginHost> m_pluginHost;
    std::unique_ptr<PhotoAILib, platform::ReleaseUnknown> m_ai;
    std::unique_ptr<ImageClassifyStore> m_store;
    // Last in, first out: it waits for its tasks, which use the others.
    std::unique_ptr<PImageAnalysisMgr> m_manager;
};
