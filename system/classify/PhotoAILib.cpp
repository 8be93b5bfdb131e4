/*
 * Fetches the plug-in package, initialises one long-lived AI operation and turns pictures into
 * category codes. startInit leads to onStartInit, which requests the package; the host's loaded
 * report reaches onPluginStateChanged, which creates the operation and hands it this object as
 * callback; OnComplete then sets the ready flag and emits sigUpdate. classify neither tests that
 * flag nor uses that operation, so a caller that needs the initialised kit checks isReady first.
 * The mutex guards the flag alone.
 */
#include "system/classify/PhotoAILib.h"

#include "foundation/core/LogFacade.h"
#include "image/formats/ImageFormats.h"
#include "platform/photokit/IKAIOperation.h"
#include "platform/photokit/IKBitmap.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/KitScoreArray.h"
#include "platform/photokit/PhotoKitLibrary.h"
#include "system/classify/ClassifyPluginHost.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

const QString PhotoAILib::kPackageName = QStringLiteral("brivane");
const QSize PhotoAILib::kDecodeLimit(5000, 5000);

struct PhotoAILib::Private
{
    mutable QMutex lock;
    bool ready = false;
    // The operation the initialisation runs on; it lives as long as the client.
    std::unique_ptr<platform::IKAIOperation> operation;
};

PhotoAILib::PhotoAILib(const Services &services)
    : m_services(services)
    , m_private(std::make_unique<Private>())
{
}

// The operation first: its initialisation may still report to this object.
PhotoAILib::~PhotoAILib()
{
    // The lock and the ready flag still exist while the operation is torn down, so a late
    // OnComplete can use them.
    m_private->operation.reset();
}

bool PhotoAILib::isReady() const
{
    QMutexLocker lock(&m_private->lock);
    return m_private->ready;
}

void PhotoAILib::startInit()
{
    // On this object's own thread the slot runs before startInit returns; from another thread it
    // is queued and needs that thread's event loop.
    QMetaObject::invokeMethod(this, &PhotoAILib::onStartInit, Qt::AutoConnection);
}

void PhotoAILib::onStartInit()
{
    // No later report would come in these two cases, so listeners are released at once. sigUpdate
    // therefore does not prove readiness; they have to ask isReady.
    if (isReady() || !m_services.plugins) {
        emit sigUpdate();
        return;
    }
    // Connected before the request so that a status sent during requestPlugin is not missed. The
    // unique connection keeps repeated calls from running the slot twice per report.
    connect(m_services.plugins, &ClassifyPluginHost::pluginStatusChanged, this,
            &PhotoAILib::onPluginStateChanged, Qt::UniqueConnection);
    m_services.plugins->requestPlugin(kPackageName, 1);
}

void PhotoAILib::onPluginStateChanged(const QString &pluginName, int state)
{
    if (pluginName != kPackageName || state != ClassifyPluginHost::kPluginLoaded)
        return;
    // One loaded report leads to one Initialize. While the kit is not ready, another startInit
    // connects and requests again.
    disconnect(m_services.plugins, &ClassifyPluginHost::pluginStatusChanged, this,
               &PhotoAILib::onPluginStateChanged);
    const QString folder = m_services.packageFolder ? m_services.packageFolder() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        logWriteFmt(1, "", 0, "PhotoAILib::onPluginStateChanged", "photo",
                    "get brivanes fail[path:%s]", qUtf8Printable(folder), kLogEnd);
        return;
    }
    // A later load report reuses the existing operation, because replacing it would destroy one
    // whose initialisation may still be running.
    if (!m_private->operation)
        createOperation();
    if (m_private->operation)
        m_private->operation->Initialize(kAppType, this);
}

void PhotoAILib::createOperation()
{
    std::unique_ptr<platform::IKBitmapFactory> factory = m_services.photoKit.createBitmapFactory();
    if (!factory)
        return;
    // Only the operation is kept; the factory goes on return. If either is missing, the member
    // stays null and Initialize is skipped.
    m_private->operation = factory->CreateAIOperation();
}

platform::KitResult PhotoAILib::QueryInterface(const QUuid &iid, void **out)
{
    if (!out)
        return platform::kKitFail;
    // Both ids give the callback base's address, which differs from that of the QObject base,
    // hence the cast before the pointer becomes untyped. The added reference belongs to the
    // caller.
    if (iid == platform::IKUnknown::kIid || iid == platform::IKPhotoKitAICallback::kIid) {
        *out = static_cast<platform::IKPhotoKitAICallback *>(this);
        AddRef();
        return platform::kKitOk;
    }
    *out = nullptr;
    return platform::kKitNoInterface;
}

platform::KitResult PhotoAILib::OnComplete(int appType, bool success)
{
    if (!success || appType != kAppType) {
        logWriteFmt(3, "", 0, "PhotoAILib::OnComplete", "photo",
                    "sdk oncomplete failed[appType:%d]", appType, kLogEnd);
        return platform::kKitFail;
    }
    logWriteFmt(3, "", 0, "PhotoAILib::OnComplete", "photo", "sdk oncomplete success[appType:%d]",
                appType, kLogEnd);
    {
        // The lock ends before sigUpdate is emitted: a directly connected slot may call isReady,
        // which takes the same non-recursive mutex and would deadlock.
        QMutexLocker lock(&m_private->lock);
        m_private->ready = true;
    }
    emit sigUpdate();
    return platform::kKitOk;
}

QList<int> PhotoAILib::classify(const QStringList &paths)
{
    QList<int> unclassified;
    // Without a factory or an operation the answer still has one entry per path, so three paths
    // give -1, -1, -1.
    for (int i = 0; i < paths.size(); ++i)
        unclassified.append(-1);
    std::unique_ptr<platform::IKBitmapFactory> factory = m_services.photoKit.createBitmapFactory();
    std::unique_ptr<platform::IKAIOperation> operation
        = factory ? factory->CreateAIOperation() : nullptr;
    if (!operation)
        return unclassified;
    QList<int> codes;
    for (const QString &path : paths) {
        // Reset for each path, since classifyPic leaves the value alone on failure. A bad second
        // picture of three keeps its place, as in 7, -1, 12.
        int code = -1;
        classifyPic(operation.get(), path, &code);
        codes.append(code);
    }
    return codes;
}

void PhotoAILib::classifyPic(platform::IKAIOperation *operation, const QString &path, int *code)
{
    constexpr const char *function = "PhotoAILib::classifyPic";
    if (!operation) {
        logWriteFmt(3, "", 0, function, "photo", "pAIOperation null.", kLogEnd);
        return;
    }
    std::unique_ptr<platform::IKBitmap> bitmap = imageReader(path, kDecodeLimit);
    if (!bitmap || bitmap->isEmpty()) {
        logWriteFmt(3, "", 0, function, "photo", "pBitmap is valid[path:%s].", qUtf8Printable(path),
                    kLogEnd);
        return;
    }
    int width = 0;
    int height = 0;
    // Either side below 20 is enough to refuse: 19 x 400 stays at -1, 20 x 20 goes on.
    if (!bitmap->size(width, height) || width < kMinPictureSide || height < kMinPictureSide) {
        logWriteFmt(3, "", 0, function, "photo", "width or height invalid[path:%s]",
                    qUtf8Printable(path), kLogEnd);
        return;
    }
    std::unique_ptr<platform::IKBitmap> converted
        = bitmap->ConvertToFormat(platform::IKBitmap::kFormatRgb888, 0);
    // The decoded picture is released before scaling and classification, so two full-size bitmaps
    // are not held longer than the conversion needs. At three bytes a pixel, 5000 x 5000 is about
    // 75 MB.
    bitmap.reset();
    if (!converted || converted->isEmpty()) {
        logWriteFmt(3, "", 0, function, "photo", "ConvertToFormat exception", kLogEnd);
        return;
    }
    if (!converted->Scale(kClassifierSide, kClassifierSide, platform::IKBitmap::kScaleSmooth, 0))
        return;
    const std::unique_ptr<platform::KitScoreArray> scores = operation->Classify(*converted);
    if (scores)
        *code = bestScoreIndex(scores.get());
}

int PhotoAILib::bestScoreIndex(const platform::KitScoreArray *scores)
{
    long lower = 0;
    long upper = -1;
    // The bounds are inclusive, so lower 0 and upper 3 mean four scores, and lower above upper
    // means none.
    if (!scores || scores->dimensionCount() != 1 || !scores->bounds(&lower, &upper) || lower > upper
        || !scores->data())
        return -1;
    const float *values = scores->data();
    // Starting at 0 with a strict comparison makes the first of equal scores win and leaves -1
    // when no score is positive: 0.2, 0.6, 0.6 gives 1. The index counts from the start of the
    // data, not from the lower bound.
    float best = 0.0f;
    int index = -1;
    for (long i = 0; i <= upper - lower; ++i) {
        if (values[i] > best) {
            best = values[i];
            index = int(i);
        }
    }
    return index;
}

std::unique_ptr<platform::IKBitmap> PhotoAILib::imageReader(const QString &path,
                                                            const QSize &maxSize)
{
    constexpr const char *function = "PhotoAILib::imageReader";
    std::unique_ptr<platform::IKBitmapFactory> factory = m_services.photoKit.createBitmapFactory();
    if (!factory) {
        logWriteFmt(3, "", 0, function, "photo", "CreateBitmapFactory failed", kLogEnd);
        return nullptr;
    }
    std::unique_ptr<platform::IKBitmapReader> reader = factory->CreateBitmapReader();
    if (!reader) {
        logWriteFmt(3, "", 0, function, "photo", "CreateBitmapReader failed", kLogEnd);
        return nullptr;
    }
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    const ImageFormat *format = m_services.formats.formatForSuffix(suffix);
    const bool known = format && format != m_services.formats.fallbackFormat();
    // Content decides how a known picture is read; camera RAW and unknown suffixes are tried as
    // RAW first.
    reader->setModeA(known && !isRawFormat(format->code));
    reader->open(path);
    reader->setModeB(false);
    std::unique_ptr<platform::IKBitmap> bitmap = reader->readFrame();
    // Failures of open and of readFrame are both caught here. The result may be null or an empty
    // bitmap, so callers test for both.
    if (!bitmap || bitmap->isEmpty()) {
        logWriteFmt(2, "", 0, function, "photo", "imageReader failed, errcode:%d errmsg:%s",
                    reader->lastErrorCode(), qUtf8Printable(reader->lastErrorMessage()), kLogEnd);
        return bitmap;
    }
    int width = 0;
    int height = 0;
    if (maxSize.width() <= 0 || maxSize.height() <= 0 || !bitmap->size(width, height))
        return bitmap;
    // One side at the limit is enough: 5000 x 100 is scaled, 4999 x 4999 is not. If scaling fails,
    // that is logged and the bitmap is still returned.
    if (width >= maxSize.width() || height >= maxSize.height()) {
        if (!bitmap->Scale(maxSize.width(), maxSize.height(), platform::IKBitmap::kScaleSmooth, 0))
            logWriteFmt(3, "", 0, function, "photo", "pBitmap Scale fail[path:%s]",
                        qUtf8Printable(path), kLogEnd);
    }
    return bitmap;
}
