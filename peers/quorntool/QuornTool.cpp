// Stand-in for the suite's photo-tool add-on. Its save-as asks for a target and writes a copy
// of the picture there (never over an existing file). With PHOTO_PEER_RECORD it only records
// the request it was handed.

#include "app/controller/PhotoToolRequest.h"
#include "app/controller/PhotoToolResult.h"
#include "peers/support/PeerRecord.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

extern "C" __attribute__((visibility("default"))) void StartPhotoToolApp(PhotoToolRequest *request,
                                                                         PhotoToolResult *result)
{
    if (!request || !result)
        return;
    if (!peerrecord::recordPath().isEmpty()) {
        peerrecord::write({},
                          { { QStringLiteral("kind"), request->kind },
                            { QStringLiteral("source"), request->source },
                            { QStringLiteral("file"), request->filePath },
                            { QStringLiteral("action"), request->action },
                            { QStringLiteral("hasParent"), !request->parent.isNull() } });
        return;
    }
    if (request->action != QLatin1String("SaveImage") || !QFileInfo(request->filePath).isFile())
        return;
    const QString target = QFileDialog::getSaveFileName(request->parent, QStringLiteral("Save as"),
                                                        request->filePath);
    if (target.isEmpty() || QFileInfo::exists(target))
        return;
    result->values.insert(QStringLiteral("saved"), QFile::copy(request->filePath, target));
}
