#pragma once

#include "platform/photokit/IKPhotoKitAICallback.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ClassifyPluginHost;
class ImageFormats;

namespace platform {
class IKAIOperation;
class IKBitmap;
class KitScoreArray;
class PhotoKitLibrary;
} // namespace platform

// The program's client of the photo kit's picture classification: it has the classifier's
// package "brivane" fetched and the kit's AI operation initialised once, and classifies lists of
// pictures, each decoded by the kit (at most 5000 x 5000), converted, scaled to 224 x 224 and
// handed to the classifier; the index of the best score is the picture's code, -1 for none.
//
// Made as UnknownAgent<PhotoAILib> (the kit's callback is reference counted) on the GUI thread
// and owned through its first reference. The initialisation runs on the GUI thread and the
// kit's thread; classify runs on any thread, each call with kit objects of its own.
class PhotoAILib : public QObject, public platform::IKPhotoKitAICallback
{
    Q_OBJECT

public:
    static const QString kPackageName;
    static constexpr int kAppType = 5;
    static constexpr int kMinPictureSide = 20;
    static constexpr int kClassifierSide = 224;
    static const QSize kDecodeLimit;

    struct Services
    {
        platform::PhotoKitLibrary &photoKit;
        const ImageFormats &formats;
        // Null when the application has no plug-in manager.
        ClassifyPluginHost *plugins = nullptr;
        // The installed package's folder; empty when it is not installed.
        std::function<QString()> packageFolder;
    };

    explicit PhotoAILib(const Services &services);
    ~PhotoAILib() override;

    bool isReady() const;
    // Runs onStartInit on the GUI thread, from whichever thread it is called.
    void startInit();
    // One code per path, in order.
    QList<int> classify(const QStringList &paths);

    platform::KitResult QueryInterface(const QUuid &iid, void **out) override;
    platform::KitResult OnComplete(int appType, bool success) override;

    // The index of the first highest score above 0 of a one-dimensional answer; -1 otherwise.
    static int bestScoreIndex(const platform::KitScoreArray *scores);

signals:
    // The initialisation ended: ready, or nothing more to wait for.
    void sigUpdate();

public slots:
    void onStartInit();
    void onPluginStateChanged(const QString &pluginName, int state);

private:
    struct Private;

    void createOperation();
    void classifyPic(platform::IKAIOperation *operation, const QString &path, int *code);
    std::unique_ptr<platform::IKBitmap> imageReader(const QString &path, const QSize &maxSize);

    Services m_services;
    std::unique_ptr<Private> m_private;
};
