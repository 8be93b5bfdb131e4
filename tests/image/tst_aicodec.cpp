/*
 * Decodes a drawing through the plug-in library itself, from the add-ons folder to the finished
 * picture. The test copies the plug-in into a temporary folder, the host tells PCodecPluginManager
 * where it lies, and createImageWrapper reaches that manager through services.codecs.
 */
#include "image/codecs/CodecPluginHost.h"
#include "image/codecs/PCodecPluginManager.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "tests/support/AiCodecFixture.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPlugin = QStringLiteral("Quornpdfaicodec");

// The store's installed folder of the plug-in: a copy of the staged repository folder.
class InstalledCodecHost : public CodecPluginHost
{
public:
    explicit InstalledCodecHost(const QString &addons)
        : m_addons(addons)
    {
    }
    bool findCodecPluginEntry(const QString &pluginName, QString *out) const override
    {
        *out = pluginName;
        return pluginName == kPlugin;
    }
    QString pluginDllPath(const QString &pluginName) override
    {
        // The folder name must match the one the test copies the plug-in to.
        return m_addons + "/" + pluginName + "_1.0.0.1/lib" + pluginName + ".so";
    }
    QString addonsFolder() const override { return m_addons; }
    // Requests are dropped, so the copied folder is the only source of the library.
    void requestPlugin(const QString &) override { }

private:
    QString m_addons;
};

} // namespace

class TestAiCodec : public QObject
{
    Q_OBJECT

private slots:
    void firstPageIsThePicture();
};

void TestAiCodec::firstPageIsThePicture()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString addons = root.filePath("addons");
    QVERIFY(copyFolder(PHOTO_AI_CODEC_FOLDER, addons + "/" + kPlugin + "_1.0.0.1"));
    const QString file = root.filePath("drawing.ai");
    QVERIFY(writeDrawing(file));
    ImageFormats formats;
    InstalledCodecHost host(addons);
    // The lambda hands out the address of formats, which is declared first and so outlives the
    // manager.
    PCodecPluginManager codecs(host, [&formats]() -> const ImageFormats * { return &formats; });
    platform::LinkedPhotoKitLibrary photoKit;
    ImageServices services(formats, photoKit);
    services.codecs = &codecs;

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->imageFormat()->code, int(FormatAi));
    const QImage picture = wrapper->image();
    QCOMPARE(picture.size(), QSize(384, 192));
    // Both points lie at half height, one near each side, so a mirrored picture fails.
    QCOMPARE(picture.pixelColor(40, 96), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(340, 96), QColor(Qt::blue));
}

QTEST_MAIN(TestAiCodec)
#include "tst_aicodec.moc"
