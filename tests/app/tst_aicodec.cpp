/*
 * Drives the fetch of a codec plug-in end to end, with temporary folders as the add-on folder and
 * the store's repository. The test forwards the photo plug-in manager's status signal to the codec
 * manager itself, which ties the install started by an empty first decode to the codecPluginUpdate
 * signal. Only after that signal is the same picture decoded again and its pixels checked.
 */
#include "app/plugins/PhotoCodecPluginHost.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/settings/PSettings.h"
#include "image/codecs/PCodecPluginManager.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/KPluginManager.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/platform/support/PluginFixture.h"
#include "tests/support/AiCodecFixture.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kAppList = R"({"version":"5.0",
    "photocodec":[{"pluginName":"Quornpdfaicodec","version":"1.0.0.1"}]})";

} // namespace

class TestAiCodecFetch : public QObject
{
    Q_OBJECT

private slots:
    void firstAiPictureFetchesTheCodec();
};

// The codec is only in the store's repository: the first picture decodes to nothing and asks
// for it; once the store installed it, the next decode goes through the real plug-in.
void TestAiCodecFetch::firstAiPictureFetchesTheCodec()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString addons = root.filePath("addons");
    const QString repository = root.filePath("repository");
    QVERIFY(QDir().mkpath(addons));
    QVERIFY(copyFolder(PHOTO_AI_CODEC_FOLDER, repository + "/Quornpdfaicodec_1.0.0.1"));
    PluginFixture appList;
    appList.name = "photoapplist";
    appList.version = "2.0";
    appList.files.insert("photoapplist.cfg", kAppList);
    appList.files.insert("libphotoapplist.so", "code");
    appList.writeInto(addons, true);
    platform::FakeSettingsStore store;
    PSettings settings(store);
    FakeShell shell;
    shell.settingsObject = &settings;
    KPluginManager pluginStore(addons, repository);
    pluginStore.setCopyStepInterval(0);
    PhotoPluginManager::Services services;
    services.store = &pluginStore;
    services.shell = &shell;
    services.addonsFolder = addons;
    PhotoPluginManager plugins(services);
    PhotoCodecPluginHost host(plugins, addons);
    ImageFormats formats;
    PCodecPluginManager codecs(host, [&formats]() -> const ImageFormats * { return &formats; });
    // With codecs as the context object, the connection ends when codecs is destroyed, which
    // happens before plugins goes.
    connect(&plugins, &PhotoPluginManager::pluginControlStatusChanged, &codecs,
            [&codecs](const PhotoPluginStatus &status) {
                codecs.onPluginStatusChanged(status.pluginName, status.status);
            });
    // The spy has to exist before the first decode, or an update signalled early would be missed.
    QSignalSpy updated(&codecs, &PCodecPluginManager::codecPluginUpdate);
    const QString picture = root.filePath("drawing.ai");
    QVERIFY(writeDrawing(picture));

    QVERIFY(codecs.decodeWithCodecPlugin(picture).isEmpty());
    // Runs the event loop while waiting, so the installation can proceed.
    QTRY_COMPARE(updated.count(), 1);

    const QVector<QImage> frames = codecs.decodeWithCodecPlugin(picture);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().size(), QSize(384, 192));
    // Both samples lie at half height, 96 of 192, one near each side of the 384 pixel width.
    QCOMPARE(frames.first().pixelColor(40, 96), QColor(Qt::red));
    QCOMPARE(frames.first().pixelColor(340, 96), QColor(Qt::blue));
    // Cleared before the locals are destroyed, so the managers' teardown meets a shell without
    // settings.
    shell.settingsObject = nullptr;
}

QTEST_MAIN(TestAiCodecFetch)
#include "tst_aicodec.moc"
