/*
 * Builds the chain behind the picture categories: an optional plug-in host, the client that uses
 * it, the store, and the manager that joins client, store and upload check. Each part is built
 * from earlier ones, so the member order in the class is also the required construction order.
 */
#include "app/application/PictureClassification.h"

#include "app/plugins/PhotoClassifyPluginHost.h"
#include "foundation/helpers/InstallPaths.h"
#include "system/classify/ImageClassifyStore.h"
#include "system/classify/PImageAnalysisMgr.h"
#include "system/classify/PhotoAILib.h"

#include <QDir>

// Without a plug-in manager there is no plug-in host, and the client receives a null pointer in
// its place.
PictureClassification::PictureClassification(platform::PhotoKitLibrary &photoKit,
                                             const ImageFormats &formats,
                                             PhotoPluginManager *plugins, UploadCheck &uploads,
                                             const QString &storePath)
    : m_pluginHost(plugins ? std::make_unique<PhotoClassifyPluginHost>(*plugins) : nullptr)
    , m_ai(new platform::UnknownAgent<PhotoAILib>(
          PhotoAILib::Services { photoKit, formats, m_pluginHost.get(),
                                 [] { return getPluginPath(PhotoAILib::kPackageName); } }))
    , m_store(std::make_unique<ImageClassifyStore>(storePath))
    , m_manager(std::make_unique<PImageAnalysisMgr>(
          PImageAnalysisMgr::Services { *m_ai, *m_store, uploads }))
{
}

// Defined here because the owning pointers need the complete types.
PictureClassification::~PictureClassification() = default;

QString PictureClassification::storePathIn(const QString &makerFolder)
{
    // filePath() only joins the names; the folder is neither created nor checked. "/a" gives
    // "/a/zudidizor+/album/imageclassify.db".
    return QDir(makerFolder).filePath(QStringLiteral("zudidizor+/album/imageclassify.db"));
}
