// The classification client: the per-picture steps against a fake kit that records its calls,
// the initialisation's road from the plug-in manager's report to the kit's answer, and the real
// linked kit with the staged package classifying pictures drawn in one hue.
#include "image/formats/ImageFormats.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/photokit/UnknownAgent.h"
#include "platform/settings/SettingsStore.h"
#include "system/classify/ClassifyCodeGroups.h"
#include "system/classify/PhotoAILib.h"
#include "tests/support/LogFile.h"
#include "tests/system/support/ClassifyFixtures.h"
#include "tests/system/support/FakeAIKit.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using AILibPtr = std::unique_ptr<PhotoAILib, platform::ReleaseUnknown>;

} // namespace

// Each test builds its own client with makeLib(). Most use the fake kit and drive the client by
// hand: the test sends the plug-in report and, where needed, the kit's completion. The two tests
// with the real kit leave the completion to it and wait for the result.
class TestAIClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bestScore_data();
    void bestScore();
    void smallPictureIsNotClassified();
    void largePictureIsDecodedWithinTheLimit();
    void readerOption_data();
    void readerOption();
    void undecodedPictureAndMissingKit();

    void onlyTheLoadedPackageGoesOn_data();
    void onlyTheLoadedPackageGoesOn();
    void missingPackageFolderIsLogged();
    void completion_data();
    void completion();
    void startWhenReadyOrWithoutManager();
    void interfaces();

    void realKitClassifiesByHue_data();
    void realKitClassifiesByHue();
    void malformedPackageLeavesItWaiting();

    void codeGroups_data();
    void codeGroups();

private:
    // The client works with the caller's kit and plug-in host, so tests declare those before the
    // client and they are destroyed after it. A null host stands for a program without a plug-in
    // manager.
    AILibPtr makeLib(platform::PhotoKitLibrary &kit, ClassifyPluginHost *plugins,
                     const QString &packageFolder);
    QString picture(const QString &name, int hue, int width = 160, int height = 120);

    ImageFormats m_formats;
    FakeAIScript m_script;
    // Keeps a reference to m_script, which therefore has to be declared first.
    FakeAIKit m_fakeKit { m_script };
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAIClient::initTestCase()
{
    // Written before the first client exists and left in place for the whole run; init() resets
    // the script and the folder, not these settings.
    platform::SettingsStore::instance().setValues(
        platform::SettingsScope::User,
        { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
          { QStringLiteral("zoalog/level"), 3 } });
}

void TestAIClient::init()
{
    // Runs before every data row too. The script is assigned to, not replaced, because m_fakeKit
    // refers to this very object.
    m_script = FakeAIScript();
    // Replacing the pointer also deletes the previous test's folder with its pictures.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

AILibPtr TestAIClient::makeLib(platform::PhotoKitLibrary &kit, ClassifyPluginHost *plugins,
                               const QString &packageFolder)
{
    // The lambda holds its own copy of the folder, since the client may ask for it long after this
    // function has returned. The pointer's deleter gives up the one reference that the owner
    // holds.
    return AILibPtr(new platform::UnknownAgent<PhotoAILib>(PhotoAILib::Services {
        kit, m_formats, plugins, [packageFolder] { return packageFolder; } }));
}

// Returns an empty path when the picture could not be saved. The default size is well above the 20
// pixels a side that the client asks for.
QString TestAIClient::picture(const QString &name, int hue, int width, int height)
{
    const QString path = m_folder->filePath(name);
    return drawHuePicture(path, hue, width, height) ? path : QString();
}

void TestAIClient::bestScore_data()
{
    QTest::addColumn<QVector<float>>("scores");
    QTest::addColumn<int>("dimensions");
    QTest::addColumn<int>("code");
    // Codes count from 0. With 0.7 at positions 1 and 2 the answer is 1: a later score has to be
    // greater, not equal, to take over.
    QTest::newRow("first of equal maxima") << QVector<float> { 0.1f, 0.7f, 0.7f } << 1 << 1;
    QTest::newRow("last wins") << QVector<float> { 0.1f, 0.2f, 0.3f } << 1 << 2;
    // The largest score here is 0, and a score has to be above 0 to give a code.
    QTest::newRow("nothing above zero") << QVector<float> { 0.0f, -0.5f, 0.0f } << 1 << -1;
    // Position 1 would win, but an array that is not one-dimensional is turned down whole.
    QTest::newRow("two dimensions") << QVector<float> { 0.1f, 0.7f } << 2 << -1;
    QTest::newRow("empty") << QVector<float>() << 1 << -1;
}

// The scores come from the fake operation with a lower bound of 3: the code counts from there.
void TestAIClient::bestScore()
{
    QFETCH(QVector<float>, scores);
    QFETCH(int, dimensions);
    QFETCH(int, code);
    m_script.scores = scores;
    m_script.dimensions = dimensions;
    AILibPtr lib = makeLib(m_fakeKit, nullptr, QString());
    QCOMPARE(lib->classify({ QStringLiteral("/pictures/a.jpg") }), QList<int> { code });
    // Holds for the rows that expect -1 as well: the kit is asked once and its scores are judged
    // afterwards.
    QCOMPARE(m_script.classifyCalls, 1);
    // The scripted picture is 224x224 already and is scaled all the same, once, since it is within
    // the size limit.
    QCOMPARE(m_script.calls.filter(QStringLiteral("scale")),
             QStringList { QStringLiteral("scale 224x224 1") });
}

void TestAIClient::smallPictureIsNotClassified()
{
    // A single positive score gives code 0, so a -1 below can come only from the size.
    m_script.scores = { 0.9f };
    AILibPtr lib = makeLib(m_fakeKit, nullptr, QString());
    // Each side is one pixel short in turn while the other is ample, so a check of just one side,
    // or of the area, fails.
    m_script.pictureSize = QSize(19, 40);
    QCOMPARE(lib->classify({ QStringLiteral("/p/narrow.png") }), QList<int> { -1 });
    m_script.pictureSize = QSize(40, 19);
    QCOMPARE(lib->classify({ QStringLiteral("/p/low.png") }), QList<int> { -1 });
    // Small pictures are dropped before the kit is asked, not after.
    QCOMPARE(m_script.classifyCalls, 0);
    // The smallest size accepted: the limit is 20 inclusive on both sides.
    m_script.pictureSize = QSize(20, 20);
    QCOMPARE(lib->classify({ QStringLiteral("/p/least.png") }), QList<int> { 0 });
}

void TestAIClient::largePictureIsDecodedWithinTheLimit()
{
    m_script.scores = { 0.0f, 0.5f };
    m_script.pictureSize = QSize(6000, 6000);
    AILibPtr lib = makeLib(m_fakeKit, nullptr, QString());
    QCOMPARE(lib->classify({ QStringLiteral("/p/huge.jpg") }), QList<int> { 1 });
    // Looks only at what follows the decoding. The frame is first cut from 6000 to 5000 a side,
    // then converted, then scaled to the kit's input size, so the conversion handles 25 million
    // pixels and not 36 million.
    QCOMPARE(m_script.calls.mid(m_script.calls.indexOf(QStringLiteral("readFrame")) + 1),
             (QStringList { QStringLiteral("scale 5000x5000 1"), QStringLiteral("convert 5"),
                            QStringLiteral("scale 224x224 1") }));
}

void TestAIClient::readerOption_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("on");
    QTest::newRow("jpeg") << "/p/a.jpg" << true;
    QTest::newRow("png upper case") << "/p/a.PNG" << true;
    // By the row names, the raw formats form a run from crw to rw2. Both ends and a format after
    // the run are tried, so a range that is off by one shows.
    QTest::newRow("crw, first raw") << "/p/a.crw" << false;
    QTest::newRow("nef") << "/p/a.nef" << false;
    QTest::newRow("rw2, last raw") << "/p/a.rw2" << false;
    QTest::newRow("webp after the raws") << "/p/a.webp" << true;
    QTest::newRow("unknown suffix") << "/p/a.xyz" << false;
    QTest::newRow("no suffix") << "/p/readme" << false;
}

void TestAIClient::readerOption()
{
    QFETCH(QString, path);
    QFETCH(bool, on);
    m_script.scores = { 0.5f };
    AILibPtr lib = makeLib(m_fakeKit, nullptr, QString());
    lib->classify({ path });
    // The order matters as much as the values: the first option is set before open(), the second,
    // off for every suffix, between open() and the decoding. The script is fresh for each row, so
    // the first four entries belong to this call.
    QCOMPARE(m_script.calls.mid(0, 4),
             (QStringList { QStringLiteral("setModeA %1").arg(on), QStringLiteral("open"),
                            QStringLiteral("setModeB 0"), QStringLiteral("readFrame") }));
}

void TestAIClient::undecodedPictureAndMissingKit()
{
    AILibPtr lib = makeLib(m_fakeKit, nullptr, QString());
    QCOMPARE(lib->classify({}), QList<int>());
    m_script.decodes = false;
    // One picture that fails does not end the batch: the answer keeps one entry per path, in
    // place.
    QCOMPARE(lib->classify({ QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg") }),
             (QList<int> { -1, -1 }));
    QCOMPARE(m_script.classifyCalls, 0);
    // The code 2 and the text "scripted" come from the fake reader's last error.
    QVERIFY(
        logFileText().contains(QStringLiteral("imageReader failed, errcode:2 errmsg:scripted")));
    m_script.decodes = true;
    m_script.factoryMissing = true;
    QCOMPARE(lib->classify({ QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg") }),
             (QList<int> { -1, -1 }));
}

void TestAIClient::onlyTheLoadedPackageGoesOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("initialised");
    QTest::newRow("package loaded") << "brivane" << 64 << true;
    QTest::newRow("package download failed") << "brivane" << 32 << false;
    QTest::newRow("package loading") << "brivane" << 1 << false;
    // The right state with the wrong name: both have to match before the kit is initialised.
    QTest::newRow("another plug-in loaded") << "photoapplist" << 64 << false;
}

void TestAIClient::onlyTheLoadedPackageGoesOn()
{
    QFETCH(QString, name);
    QFETCH(int, state);
    QFETCH(bool, initialised);
    FakeClassifyPluginHost plugins;
    AILibPtr lib = makeLib(m_fakeKit, &plugins, m_folder->path());
    QSignalSpy updates(lib.get(), &PhotoAILib::sigUpdate);
    // Called directly, not through startInit(), so the request is already recorded when it
    // returns.
    lib->onStartInit();
    QCOMPARE(plugins.requests, QStringList { QStringLiteral("brivane 1") });
    plugins.report(name, state);
    // The report is handled before report() returns, hence no wait. 5 is the application type the
    // client passes to the kit.
    QCOMPARE(m_script.initialisedTypes, initialised ? QList<int> { 5 } : QList<int>());
    // Once the package is in, later reports reach nothing.
    plugins.report(QStringLiteral("brivane"), 64);
    // In the first row this proves that the kit is not initialised twice. In the other three the
    // second report is the first that fits, so a failed, loading or foreign report must have left
    // the client listening.
    QCOMPARE(m_script.initialisedTypes.size(), 1);
    // The fake operation never calls back, so the client has started but is not ready.
    QVERIFY(updates.isEmpty());
    QVERIFY(!lib->isReady());
}

void TestAIClient::missingPackageFolderIsLogged()
{
    FakeClassifyPluginHost plugins;
    // Only the path is built; the folder is never created.
    const QString gone = m_folder->filePath(QStringLiteral("addons/brivane_1.0.0.0"));
    AILibPtr lib = makeLib(m_fakeKit, &plugins, gone);
    QSignalSpy updates(lib.get(), &PhotoAILib::sigUpdate);
    lib->onStartInit();
    plugins.report(QStringLiteral("brivane"), 64);
    QVERIFY(m_script.initialisedTypes.isEmpty());
    QVERIFY(logFileText().contains(QStringLiteral("get brivanes fail[path:%1]").arg(gone)));
    // Gives an update that is delivered late the time to arrive before the test says there was
    // none.
    QTest::qWait(50);
    QVERIFY(updates.isEmpty());
    QVERIFY(!lib->isReady());
}

void TestAIClient::completion_data()
{
    QTest::addColumn<int>("appType");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("ready");
    QTest::newRow("ours, done") << 5 << true << true;
    QTest::newRow("ours, failed") << 5 << false << false;
    QTest::newRow("another type") << 4 << true << false;
}

void TestAIClient::completion()
{
    QFETCH(int, appType);
    QFETCH(bool, success);
    QFETCH(bool, ready);
    AILibPtr lib = makeLib(m_fakeKit, nullptr, QString());
    QSignalSpy updates(lib.get(), &PhotoAILib::sigUpdate);
    // The test stands in for the kit here; no initialisation has to come first. Only type 5 with
    // success makes the client ready, and just that case returns kKitOk and sends an update.
    QCOMPARE(lib->OnComplete(appType, success), ready ? platform::kKitOk : platform::kKitFail);
    QCOMPARE(lib->isReady(), ready);
    QCOMPARE(updates.size(), ready ? 1 : 0);
    // A success for another type is logged as failed: type 4 gives "sdk oncomplete
    // failed[appType:4]".
    QVERIFY(logFileText().contains(QStringLiteral("sdk oncomplete %1[appType:%2]")
                                       .arg(ready ? "success" : "failed")
                                       .arg(appType)));
}

void TestAIClient::startWhenReadyOrWithoutManager()
{
    AILibPtr alone = makeLib(m_fakeKit, nullptr, QString());
    QSignalSpy aloneUpdates(alone.get(), &PhotoAILib::sigUpdate);
    alone->startInit();
    QTRY_COMPARE_WITH_TIMEOUT(aloneUpdates.size(), 1, 5000);
    // The update comes although the client is not ready. It says that the start is over, not that
    // it worked, so listeners have to ask isReady().
    QVERIFY(!alone->isReady());

    FakeClassifyPluginHost plugins;
    AILibPtr ready = makeLib(m_fakeKit, &plugins, QString());
    // Comes before the spy is made, so the update that this call sends is not counted below.
    ready->OnComplete(5, true);
    QSignalSpy readyUpdates(ready.get(), &PhotoAILib::sigUpdate);
    // A client that is ready reports so at once and does not ask for the package again.
    ready->onStartInit();
    QCOMPARE(readyUpdates.size(), 1);
    QVERIFY(plugins.requests.isEmpty());
}

void TestAIClient::interfaces()
{
    AILibPtr lib = makeLib(m_fakeKit, nullptr, QString());
    void *out = nullptr;
    QCOMPARE(lib->QueryInterface(platform::IKPhotoKitAICallback::kIid, &out), platform::kKitOk);
    // Converting to the interface first matters: with several base classes that part may lie at
    // another address than the object itself, and void pointers compare by address alone.
    QCOMPARE(out, static_cast<void *>(static_cast<platform::IKPhotoKitAICallback *>(lib.get())));
    QCOMPARE(lib->QueryInterface(platform::IKUnknown::kIid, &out), platform::kKitOk);
    // Two references handed out, and the owner's own.
    QCOMPARE(lib->Release(), 2ul);
    // The count went from 3 to 2 to 1. The last reference belongs to lib, whose deleter releases
    // it; one more Release() here would leave lib pointing at a destroyed object.
    QCOMPARE(lib->Release(), 1ul);
    // Any value but null will do: it shows that the failed query clears the pointer and does not
    // just leave it.
    out = &out;
    QCOMPARE(lib->QueryInterface(QUuid::createUuid(), &out), platform::kKitNoInterface);
    QCOMPARE(out, nullptr);
}

void TestAIClient::realKitClassifiesByHue_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    // The hues fit buckets of 22.5 degrees: 100 / 22.5 is 4.4, so bucket 4. Each lies at least 7.5
    // degrees from a bucket's edge, which leaves room for the small colour shifts of JPEG.
    QTest::newRow("bucket 0, red") << 10 << 0 << 0;
    QTest::newRow("bucket 1, orange") << 33 << 1 << 1;
    QTest::newRow("bucket 4, yellow-green") << 100 << 4 << 2;
    QTest::newRow("bucket 9, sky blue") << 210 << 9 << 3;
    QTest::newRow("bucket 14, pink") << 325 << 14 << 5;
    QTest::newRow("bucket 15, rose") << 350 << 15 << 6;
    // A negative hue draws grey, which has no bucket; code -1 belongs to group 0.
    QTest::newRow("grey") << -1 << -1 << 0;
}

void TestAIClient::realKitClassifiesByHue()
{
    QFETCH(int, hue);
    QFETCH(int, code);
    QFETCH(int, group);
    platform::LinkedPhotoKitLibrary kit([] { return QStringLiteral(PHOTO_BRIVANE_FOLDER); });
    FakeClassifyPluginHost plugins;
    AILibPtr lib = makeLib(kit, &plugins, QStringLiteral(PHOTO_BRIVANE_FOLDER));
    const QString path = picture(QStringLiteral("hue.jpg"), hue);
    // Before the package is in the kit classifies nothing.
    QCOMPARE(lib->classify({ path }), QList<int> { -1 });
    QSignalSpy updates(lib.get(), &PhotoAILib::sigUpdate);
    lib->startInit();
    // startInit() makes the request later, from the event loop. A report sent before that could
    // find nobody listening.
    QTRY_COMPARE_WITH_TIMEOUT(plugins.requests.size(), 1, 5000);
    plugins.report(QStringLiteral("brivane"), 64);
    // wait() sees only signals sent after it begins, so the kit has to answer after report() has
    // returned.
    QVERIFY(updates.wait(5000));
    QVERIFY(lib->isReady());
    // A good picture, one that is 19 pixels wide and a file that does not exist: each failure
    // stays in its own place and leaves the first code untouched.
    const QList<int> codes = lib->classify({ path, picture(QStringLiteral("tiny.jpg"), hue, 19, 40),
                                             m_folder->filePath(QStringLiteral("missing.jpg")) });
    QCOMPARE(codes, (QList<int> { code, -1, -1 }));
    QCOMPARE(classifyCodeToGroup(codes.first()), group);
}

void TestAIClient::malformedPackageLeavesItWaiting()
{
    QDir(m_folder->path()).mkpath(QStringLiteral("brivane"));
    QFile table(m_folder->filePath(QStringLiteral("brivane/buckets.json")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // Valid JSON in an existing folder, so the client passes its folder check and it is the kit
    // that has to turn the table down.
    table.write(R"({ "version": "1", "hueStarts": [ 0, 22.5, 45 ] })");
    table.close();
    const QString folder = m_folder->filePath(QStringLiteral("brivane"));
    platform::LinkedPhotoKitLibrary kit([folder] { return folder; });
    FakeClassifyPluginHost plugins;
    AILibPtr lib = makeLib(kit, &plugins, folder);
    lib->onStartInit();
    plugins.report(QStringLiteral("brivane"), 64);
    QTRY_VERIFY_WITH_TIMEOUT(
        logFileText().contains(QStringLiteral("sdk oncomplete failed[appType:5]")), 5000);
    QVERIFY(!lib->isReady());
    // With the staged package hue 33 gives code 1, so the -1 comes from the missing
    // initialisation.
    QCOMPARE(lib->classify({ picture(QStringLiteral("hue.jpg"), 33) }), QList<int> { -1 });
}

void TestAIClient::codeGroups_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    // The first entry is for code -1, so code 9 is found at index 10 and gives group 3. The list
    // has to keep 19 entries, one for each code from -1 to 17; codes 16 and 17, past the last
    // bucket, fall back to group 0.
    const QList<int> groups = { 0, 0, 1, 1, 1, 2, 0, 4, 4, 4, 3, 3, 3, 3, 3, 5, 6, 0, 0 };
    for (int code = -1; code <= 17; ++code)
        QTest::addRow("code %d", code) << code << groups.at(code + 1);
}

void TestAIClient::codeGroups()
{
    QFETCH(int, code);
    QFETCH(int, group);
    QCOMPARE(classifyCodeToGroup(code), group);
}

// Runs without a GUI application, so no display is needed; the core application still supplies the
// event loop that the waits rely on.
QTEST_GUILESS_MAIN(TestAIClient)
#include "tst_aiclient.moc"
