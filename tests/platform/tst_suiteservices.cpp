/*
 * Exercises the suite's services against a real KCoreApplication: answers from a JSON config file,
 * their asynchronous delivery, font substitution, text direction, termination signals and
 * translators. The config tests build on each other: first the file source is asked directly, then
 * the same kind of file is found through the install root in the settings and its answer comes
 * back through the event loop. Settings instance, signal handling and translations folder belong
 * to the whole process, so the order of steps within a test matters.
 */
#include "platform/suite/FileAugurConfigSource.h"
#include "platform/suite/KCoreApplication.h"
#include "platform/suite/KFontHelper.h"
#include "platform/suite/KPrivilegeResource.h"
#include "platform/suite/RightToLeft.h"
#include "platform/suite/TerminationNotifier.h"
#include "tests/support/FakeSettingsStore.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

using platform::FakeSettingsStore;
using platform::SettingsScope;
using platform::SettingsStore;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Records what a reply callback delivered. The count tells no reply from one or several, and the
// status starts as failed, so AugurOk can come only from a reply.
struct Reply
{
    int count = 0;
    AugurStatus status = AugurFailed;
    QList<QJsonObject> configs;

    KPrivilegeResource::AugurReply callback()
    {
        // The callback writes through this, so the Reply must outlive any request that may still
        // answer.
        return [this](AugurStatus replyStatus, const QList<QJsonObject> &replyConfigs) {
            ++count;
            status = replyStatus;
            configs = replyConfigs;
        };
    }
};

} // namespace

class TestSuiteServices : public QObject
{
    Q_OBJECT

private slots:
    void configFile_data();
    void configFile();
    void missingConfigFileAnswersNothing();
    void replyArrivesLaterFromTheInstallTree();
    void replyToAGoneReceiverIsDropped();
    void suiteFontMapsToAnInstalledFamily();
    void rightToLeftLanguage_data();
    void rightToLeftLanguage();
    void secondTerminationNotifierLeavesTheFirst();
    void translatorsFromTheLanguageFolder();
};

// Separates "nothing to offer" from "broken". A valid object without the asked position is fine
// and gives no configs, and entries that are not objects are skipped: of 1, "x", an object and
// null, one remains. A position that is not a list, a root that is not an object, and text that
// does not parse, an empty file included, all fail.
void TestSuiteServices::configFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("objects");
    QTest::newRow("two objects") << QByteArray(R"({"photo_start":[{"hit":"1"},{"a":2}]})")
                                 << int(AugurOk) << 2;
    QTest::newRow("other position only")
        << QByteArray(R"({"other":[{"hit":"1"}]})") << int(AugurOk) << 0;
    QTest::newRow("entries that are no objects")
        << QByteArray(R"({"photo_start":[1,"x",{"hit":"1"},null]})") << int(AugurOk) << 1;
    QTest::newRow("position not a list")
        << QByteArray(R"({"photo_start":{"hit":"1"}})") << int(AugurFailed) << 0;
    QTest::newRow("not an object") << QByteArray(R"([{"hit":"1"}])") << int(AugurFailed) << 0;
    QTest::newRow("not json") << QByteArray("{photo_start: [") << int(AugurFailed) << 0;
    QTest::newRow("empty") << QByteArray() << int(AugurFailed) << 0;
}

void TestSuiteServices::configFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(int, objects);
    QTemporaryDir dir;
    const QString path = dir.filePath("augurconfig.json");
    QVERIFY(writeFile(path, content));
    FileAugurConfigSource source(path);
    const AugurAnswer answer = source.answer("phst0601", "photo_start", {});
    QCOMPARE(int(answer.status), status);
    QCOMPARE(answer.configs.size(), objects);
}

// Having no file, or no path at all, is a normal state and answers AugurOk without configs, unlike
// a file that exists but is empty.
void TestSuiteServices::missingConfigFileAnswersNothing()
{
    QTemporaryDir dir;
    for (const QString &path : { dir.filePath("absent.json"), QString() }) {
        const AugurAnswer answer = FileAugurConfigSource(path).answer("c", "photo_start", {});
        QCOMPARE(answer.status, AugurOk);
        QVERIFY(answer.configs.isEmpty());
    }
}

void TestSuiteServices::replyArrivesLaterFromTheInstallTree()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("corebin"));
    QVERIFY(
        writeFile(root.filePath("corebin/augurconfig.json"), R"({"photo_start":[{"hit":"yes"}]})"));
    FakeSettingsStore store;
    store.setValue(SettingsScope::System, "6.0/Common/InstallRoot", root.path());
    // Installed before the request so that the install root is found in the fake, and taken out
    // again once the reply is in, before the fake leaves the stack.
    SettingsStore::setInstance(&store);
    QObject receiver;
    Reply reply;
    KPrivilegeResource::getAugurConfigAsync("phst0601", "photo_start", &receiver, reply.callback(),
                                            false, 0, {}, true);
    // Even with the file at hand, the reply may not come inside the call itself; it needs the
    // event loop, which QTRY_COMPARE runs.
    QCOMPARE(reply.count, 0);
    QTRY_COMPARE(reply.count, 1);
    SettingsStore::setInstance(nullptr);
    QCOMPARE(reply.status, AugurOk);
    QCOMPARE(reply.configs.value(0).value("hit").toString(), QStringLiteral("yes"));
}

void TestSuiteServices::replyToAGoneReceiverIsDropped()
{
    Reply reply;
    auto *receiver = new QObject;
    KPrivilegeResource::getAugurConfigAsync("phst0601", "photo_start", receiver, reply.callback(),
                                            false, 0, {}, true);
    // The receiver goes after the request is made but before the event loop runs, so the reply is
    // still pending at that moment.
    delete receiver;
    // Pending events are run so that a reply still queued would arrive now; without this, a count
    // of 0 would prove nothing.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(reply.count, 0);
}

void TestSuiteServices::suiteFontMapsToAnInstalledFamily()
{
    // The comparison below goes through QFontInfo because it reports the family that was matched,
    // while QFont would just repeat the name it was given.
    const QString family = KFontHelper::substituteFamily();
    QVERIFY(QFontDatabase().families().contains(family));
    // A widget asking for the suite's family by name gets the installed face.
    QCOMPARE(QFontInfo(QFont(KFontHelper::uiFontFamily())).family(), family);
}

// Tags come with and without a country part, and an empty language counts as left to right.
void TestSuiteServices::rightToLeftLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("Arabic") << "ar_EG" << true;
    QTest::newRow("Hebrew") << "he" << true;
    QTest::newRow("none") << QString() << false;
    QTest::newRow("Chinese") << "zh_CN" << false;
    QTest::newRow("English") << "en_US" << false;
}

void TestSuiteServices::rightToLeftLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, rightToLeft);
    QCOMPARE(isRightToLeftLanguage(language), rightToLeft);
}

void TestSuiteServices::secondTerminationNotifierLeavesTheFirst()
{
    QSignalSpy terminations(qApp, SIGNAL(terminationRequested()));
    {
        TerminationNotifier second;
        QVERIFY(!second.isActive());
    }
    std::raise(SIGTERM);
    // The signal is reported through the event loop, so the test waits for it; exactly one report
    // is expected.
    QTRY_COMPARE(terminations.count(), 1);
}

void TestSuiteServices::translatorsFromTheLanguageFolder()
{
    // The cast holds because main() below creates a KCoreApplication.
    auto *app = static_cast<KCoreApplication *>(QCoreApplication::instance());
    // This has to come before the folder is set, since the application keeps the folder: with no
    // catalogue found, setup reports failure and the source text comes back untranslated.
    QVERIFY(!app->setupTranslators({ QStringLiteral("photolumigrid") }));
    QCOMPARE(QCoreApplication::translate("PhotoApplication", "Ovra Photo"),
             QStringLiteral("Ovra Photo"));
    app->setTranslationsFolder(QStringLiteral(PHOTO_MUI_DIR));
    QVERIFY(app->setupTranslators({ QStringLiteral("photolumigrid") }));
    QCOMPARE(QCoreApplication::translate("PhotoApplication", "Ovra Photo"),
             QString::fromUtf8("Ovra 图片"));
    // One absent catalogue makes the whole call report failure, even though the first one loads.
    QVERIFY(!app->setupTranslators({ QStringLiteral("photolumigrid"), QStringLiteral("absent") }));
}

// Written out by hand because the tests need a KCoreApplication, which the QTEST macros do not
// create. It is built before the test object runs, so it is already in place when the termination
// and translator tests use it.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestSuiteServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_suiteservices.moc"
