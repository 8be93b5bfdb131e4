/*
 * Checks how PCodecPluginManager finds, verifies, loads and caches the plug-in library, with a
 * host that records fetch requests instead of serving them. init() gives each test an empty
 * add-ons folder and a new manager, so no cached codec passes from one test to the next. install()
 * then puts a library and its manifest where the host's paths point, and the test decodes, asks
 * for the codec or sends a plug-in status by hand. Requests reach the host from the event loop, so
 * tests about them process events before they count.
 */
#include "image/codecs/CodecPluginHost.h"
#include "image/codecs/PCodecPluginManager.h"
#include "image/codecs/PCodecWrapper.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/suite/KPluginManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

namespace {

const QString kPlugin = QStringLiteral("Quornpdfaicodec");

class FakeCodecHost : public CodecPluginHost
{
public:
    explicit FakeCodecHost(const QString &addons)
        : m_addons(addons)
    {
    }
    bool findCodecPluginEntry(const QString &pluginName, QString *out) const override
    {
        // Without an entry *out stays untouched.
        if (!hasEntry || pluginName != kPlugin)
            return false;
        *out = pluginName;
        return true;
    }
    QString pluginDllPath(const QString &pluginName) override
    {
        return m_addons + "/" + pluginName + "/lib" + pluginName + ".so";
    }
    QString addonsFolder() const override { return m_addons; }
    void requestPlugin(const QString &pluginName) override { requested.append(pluginName); }

    bool hasEntry = true;
    // Keeps repeats, so its size shows how often a fetch was asked for.
    QStringList requested;

private:
    QString m_addons;
};

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// An unreadable file gives an empty array, not an error.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCodecPlugins : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingPluginQueuesOneCheckAndOneFetch();
    void noAppListEntryFetchesNothing();
    void verifiedLibraryDecodes();
    void twoThreadsLoadTheLibraryOnce();
    void libraryWithoutCodecStaysCachedWithoutFetch();
    void untrustedLibraryIsNeverLoaded_data();
    void untrustedLibraryIsNeverLoaded();
    void failedLoadIsRetriedOncePluginLoaded();
    void statusOfAnotherPluginEmitsNothing();
    void aiPictureDecodesThroughThePlugin();

private:
    // Installs the library as the plug-in's, with a manifest naming digest (its own when empty).
    void install(const QByteArray &library, const QByteArray &digest = QByteArray());
    QString libraryPath() const { return m_host->pluginDllPath(kPlugin); }

    ImageFormats m_formats;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<FakeCodecHost> m_host;
    // Declared last, so it is destroyed before the host and the formats it was given.
    std::unique_ptr<PCodecPluginManager> m_manager;
};

void TestCodecPlugins::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath("addons"));
    m_host = std::make_unique<FakeCodecHost>(m_root->filePath("addons"));
    m_manager = std::make_unique<PCodecPluginManager>(
        *m_host, [this]() -> const ImageFormats * { return &m_formats; });
}

// May be called again within a test to replace the library. A failed QVERIFY in here leaves only
// this method; the calling test runs on, though it is marked as failed.
void TestCodecPlugins::install(const QByteArray &library, const QByteArray &digest)
{
    const QString folder = m_host->addonsFolder() + "/" + kPlugin;
    QVERIFY(QDir().mkpath(folder));
    QFile::remove(libraryPath());
    QFile file(libraryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(library);
    file.close();
    // Neither the group nor others may write: the manager refuses a library the group can write,
    // as untrustedLibraryIsNeverLoaded expects.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                | QFileDevice::ExeOther));
    KPluginManifest manifest;
    manifest.name = kPlugin;
    manifest.version = "1.0.0";
    // A digest passed in goes into the manifest as it is, which lets a test name one that does not
    // fit the library.
    manifest.files.append({ "lib" + kPlugin + ".so", digest.isEmpty() ? sha256(library) : digest });
    QFile manifestFile(folder + "/" + KPluginManifest::kFileName);
    QVERIFY(manifestFile.open(QIODevice::WriteOnly));
    manifestFile.write(manifest.toJson());
}

void TestCodecPlugins::missingPluginQueuesOneCheckAndOneFetch()
{
    QVERIFY(m_manager->decodeWithCodecPlugin(m_root->filePath("drawing.ai")).isEmpty());
    // The list is still empty here, since the decode call only queues the request.
    QVERIFY(m_host->requested.isEmpty());

    QTRY_COMPARE(m_host->requested, QStringList { kPlugin });
    // Gives a second queued request the chance to show up before the count.
    QCoreApplication::processEvents();
    QCOMPARE(m_host->requested.size(), 1);
}

void TestCodecPlugins::noAppListEntryFetchesNothing()
{
    m_host->hasEntry = false;
    QVERIFY(m_manager->decodeWithCodecPlugin(m_root->filePath("drawing.ai")).isEmpty());
    QVERIFY(!m_manager->requestCodecPluginUpdate(FormatAi));
    QCoreApplication::processEvents();
    QVERIFY(m_host->requested.isEmpty());
}

void TestCodecPlugins::verifiedLibraryDecodes()
{
    install(fileBytes(PHOTO_TEST_CODEC_RED));

    // No file a.ai is made: the test codec ignores the path and returns its fixed frame.
    const QVector<QImage> frames = m_manager->decodeWithCodecPlugin(m_root->filePath("a.ai"));

    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().size(), QSize(6, 4));
    QCOMPARE(frames.first().pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(m_manager->requestCodecPluginUpdate(FormatAi));
}

void TestCodecPlugins::twoThreadsLoadTheLibraryOnce()
{
    install(fileBytes(PHOTO_TEST_CODEC_RED));

    // Only the address leaves the thread; it is compared and never followed.
    auto load = [this] { return m_manager->getCodec(FormatAi).data(); };
    QFuture<PCodecWrapper *> first = QtConcurrent::run(load);
    QFuture<PCodecWrapper *> second = QtConcurrent::run(load);

    // Without this check two failed loads would compare equal as null.
    QVERIFY(first.result());
    QCOMPARE(first.result(), second.result());
}

void TestCodecPlugins::libraryWithoutCodecStaysCachedWithoutFetch()
{
    // This library lacks CreatePhotoCodec. The manager is still expected to keep a wrapper for it,
    // one that yields no frames, and to return the same wrapper on the next call.
    install(fileBytes(PHOTO_TEST_CODEC_NOCREATE));

    QVERIFY(m_manager->decodeWithCodecPlugin(m_root->filePath("a.ai")).isEmpty());
    const QSharedPointer<PCodecWrapper> cached = m_manager->getCodec(FormatAi);

    QVERIFY(cached);
    QCOMPARE(m_manager->getCodec(FormatAi), cached);
    QCoreApplication::processEvents();
    QVERIFY(m_host->requested.isEmpty());
}

void TestCodecPlugins::untrustedLibraryIsNeverLoaded_data()
{
    QTest::addColumn<bool>("wrongDigest");
    QTest::addColumn<bool>("groupWritable");
    // Each row breaks one condition and leaves the other intact, so each has to be enough for a
    // refusal.
    QTest::newRow("digest of another file") << true << false;
    QTest::newRow("writable by the group") << false << true;
}

void TestCodecPlugins::untrustedLibraryIsNeverLoaded()
{
    QFETCH(bool, wrongDigest);
    QFETCH(bool, groupWritable);
    install(fileBytes(PHOTO_TEST_CODEC_RED), wrongDigest ? sha256("another file") : QByteArray());
    if (groupWritable)
        QVERIFY(QFile(libraryPath())
                    .setPermissions(QFile(libraryPath()).permissions() | QFileDevice::WriteGroup));

    QVERIFY(m_manager->decodeWithCodecPlugin(m_root->filePath("a.ai")).isEmpty());
    // The same status makes the manager retry a failed load in
    // failedLoadIsRetriedOncePluginLoaded; here the library has to be refused even after it.
    m_manager->onPluginStatusChanged(kPlugin, 64);

    QVERIFY(!m_manager->getCodec(FormatAi));
}

void TestCodecPlugins::failedLoadIsRetriedOncePluginLoaded()
{
    // The manifest carries the right digest of these bytes, so it is not the digest that stops
    // them but their content.
    install("not a library");
    QVERIFY(!m_manager->getCodec(FormatAi));
    install(fileBytes(PHOTO_TEST_CODEC_RED));
    // Set up after the failed load, so it counts only what the status call emits.
    QSignalSpy updated(m_manager.get(), &PCodecPluginManager::codecPluginUpdate);

    m_manager->onPluginStatusChanged(kPlugin, 64);

    QCOMPARE(updated.count(), 1);
    QCOMPARE(m_manager->decodeWithCodecPlugin(m_root->filePath("a.ai")).size(), 1);
}

void TestCodecPlugins::statusOfAnotherPluginEmitsNothing()
{
    install(fileBytes(PHOTO_TEST_CODEC_RED));
    QSignalSpy updated(m_manager.get(), &PCodecPluginManager::codecPluginUpdate);

    // Each call differs from the accepted pair in one argument: another name with 64, then the
    // right name with 32.
    m_manager->onPluginStatusChanged("photoapplist", 64);
    m_manager->onPluginStatusChanged(kPlugin, 32);

    QCOMPARE(updated.count(), 0);
}

void TestCodecPlugins::aiPictureDecodesThroughThePlugin()
{
    install(fileBytes(PHOTO_TEST_CODEC_RED));
    const QString file = m_root->filePath("drawing.ai");
    QFile picture(file);
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("%PDF-1.5 read by the plug-in");
    picture.close();
    platform::LinkedPhotoKitLibrary photoKit;
    ImageServices services(m_formats, photoKit);
    services.codecs = m_manager.get();

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    // (5, 3) is the last pixel of the 6 x 4 frame; the text written to the file has no part in its
    // colour.
    QCOMPARE(wrapper->image().pixelColor(5, 3), QColor(Qt::red));
}

QTEST_MAIN(TestCodecPlugins)
#include "tst_codecplugins.moc"
