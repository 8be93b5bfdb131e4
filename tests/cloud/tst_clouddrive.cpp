/*
 * Checks how the cloud drive proxy decides whether the installed client supports file uploads, and
 * what the proxy and the handover send to that client. A fake library records the calls; the tests
 * play its part by handing answers to the proxy's slots, with the call id that links an answer to
 * its request. Support is settled from the method list or, when that is incomplete but offers a
 * version query, from the version answered in a second round. Opened links are caught by a URL
 * handler instead of reaching the desktop.
 */
#include "cloud/drive/PCloudFileProxy.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/CloudClientHandover.h"
#include "foundation/launch/CheckUrl.h"
#include "tests/cloud/support/FakeSorrelLibrary.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Tests drop entries by position: index 0 is uploadFileToCloud and index 3 is openCloudDiskFolder,
// so a new order changes what the rows mean.
const std::vector<std::string> kSevenMethods = {
    "uploadFileToCloud(string path)",  "getCloudDirInfo(string id)",
    "getUploadFileState(string path)", "openCloudDiskFolder()",
    "getCloudFolderInfo(string id)",   "photoVigilBackupOperation(map<string,string> args)",
    "getPhotoVigilUploadState()",
};

// Takes what the desktop would open and the outcomes the proxy passes on.
class Recorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;
    QList<bool> outcomes;

public slots:
    // Both slots are found by their names as strings, "onOpen" and "onOutcome", so renaming one
    // breaks its test at run time rather than when compiling.
    void onOpen(const QUrl &url) { urls << url; }
    void onOutcome(bool ok) { outcomes << ok; }
};

// Lists the calls in the order they were made; a second query by the proxy therefore shows up as a
// second entry.
QStringList methodsSent()
{
    QStringList methods;
    for (const fakesorrel::Call &call : fakesorrel::state().calls)
        methods << QString::fromStdString(call.arg.method);
    return methods;
}

} // namespace

class CloudDriveTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void methodListDecidesSupport_data();
    void methodListDecidesSupport();
    void versionDecidesSupport_data();
    void versionDecidesSupport();
    void failedVersionAnswerStillSetsTheFlag();
    void cloudSpaceOutcomeReachesItsReceiverOnce();
    void openUrlIsCheckedThenOpened_data();
    void openUrlIsCheckedThenOpened();
    void transferWindowAndCloudSpaceAreSent();

private:
    std::unique_ptr<PSorrelIpcClient> m_client;
};

void CloudDriveTest::init()
{
    fakesorrel::reset();
    m_client = std::make_unique<PSorrelIpcClient>(fakesorrel::functions());
}

void CloudDriveTest::methodListDecidesSupport_data()
{
    // dropped is the index of the signature left out, -1 for none; extra is appended to the list;
    // state goes into the answer; emitted lists the expected signals and methods the expected
    // calls.
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<bool>>("emitted");
    QTest::addColumn<QStringList>("methods");
    const QStringList listOnly { "getMethodList" };
    const QStringList withVersion { "getMethodList", "getSorrelVersion" };
    QTest::newRow("all seven") << -1 << QString() << 0 << QList<bool> { true } << listOnly;
    // No signal yet: with a method missing, the proxy asks for the version and leaves the decision
    // to that answer.
    QTest::newRow("one missing, version offered")
        << 3 << "getSorrelVersion()" << 0 << QList<bool>() << withVersion;
    QTest::newRow("one missing, no version") << 3 << QString() << 0 << QList<bool>() << listOnly;
    // The bare name stands in for the dropped signature and must not count as that method, so
    // support stays undecided.
    QTest::newRow("name without parentheses")
        << 0 << "uploadFileToCloud" << 0 << QList<bool>() << listOnly;
    QTest::newRow("failed answer") << -1 << QString() << 1 << QList<bool> { false } << listOnly;
}

void CloudDriveTest::methodListDecidesSupport()
{
    QFETCH(int, dropped);
    QFETCH(QString, extra);
    QFETCH(int, state);
    QFETCH(QList<bool>, emitted);
    QFETCH(QStringList, methods);
    PCloudFileProxy proxy(*m_client);
    QSignalSpy support(&proxy, &PCloudFileProxy::sigSupportFileToCloud);
    proxy.queryIpcMethodList();
    std::vector<std::string> list = kSevenMethods;
    if (dropped >= 0)
        list.erase(list.begin() + dropped);
    if (!extra.isEmpty())
        list.push_back(extra.toStdString());
    // Taken as a copy, because the slot invoked below may record another call and so change the
    // list.
    const fakesorrel::Call call = fakesorrel::state().calls.value(0);
    QCOMPARE(call.receiver.data(), &proxy);
    // Answers the way the library would, through the receiver and slot name recorded with the
    // call. The leading true says the call itself went through; a failure comes in the result's
    // state.
    QVERIFY(QMetaObject::invokeMethod(&proxy, call.slot.toUtf8().constData(), Q_ARG(bool, true),
                                      Q_ARG(QString, call.callId),
                                      Q_ARG(SorrelIpcResult, fakesorrel::result(state, list))));
    QList<bool> seen;
    for (const QList<QVariant> &arguments : support)
        seen << arguments.at(0).toBool();
    QCOMPARE(seen, emitted);
    QCOMPARE(methodsSent(), methods);
    // The flag is set only in the row that signalled true; an undecided proxy counts as
    // unsupported.
    QCOMPARE(proxy.isSupported(), emitted == QList<bool> { true });
    QVERIFY(call.arg.nameSpace.empty() && call.arg.argMap.empty());
}

void CloudDriveTest::versionDecidesSupport_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("supported");
    // 1.1.0 is the lowest version accepted in these rows. 1.1 lacks the third part and ranks below
    // it, while 1.2 and 2 pass without one.
    QTest::newRow("1.1.0") << "1.1.0" << true;
    QTest::newRow("1.10.0") << "1.10.0" << true;
    QTest::newRow("1.2") << "1.2" << true;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("1.0.9") << "1.0.9" << false;
    QTest::newRow("1.1") << "1.1" << false;
}

void CloudDriveTest::versionDecidesSupport()
{
    QFETCH(QString, version);
    QFETCH(bool, supported);
    PCloudFileProxy proxy(*m_client);
    QSignalSpy support(&proxy, &PCloudFileProxy::sigSupportFileToCloud);
    // The slot is called directly, without a query before it, so the version alone decides.
    proxy.onGetSorrelVersion(
        true, "call-1", fakesorrel::result(0, {}, { { "sorrelVersion", version.toStdString() } }));
    QCOMPARE(support.count(), 1);
    QCOMPARE(support.at(0).at(0).toBool(), supported);
    QCOMPARE(proxy.isSupported(), supported);
}

// Signal and flag are separate results here. A failed call with version 1.2 signals false but sets
// the flag; a good call with 1.0 then signals true and leaves the flag set; an answer without a
// version signals false and clears it.
void CloudDriveTest::failedVersionAnswerStillSetsTheFlag()
{
    PCloudFileProxy proxy(*m_client);
    QSignalSpy support(&proxy, &PCloudFileProxy::sigSupportFileToCloud);
    proxy.onGetSorrelVersion(false, "call-1",
                             fakesorrel::result(0, {}, { { "sorrelVersion", "1.2" } }));
    QVERIFY(proxy.isSupported());
    proxy.onGetSorrelVersion(true, "call-2",
                             fakesorrel::result(0, {}, { { "sorrelVersion", "1.0" } }));
    QVERIFY(proxy.isSupported());
    proxy.onGetSorrelVersion(true, "call-3", fakesorrel::result(0));
    QVERIFY(!proxy.isSupported());
    QCOMPARE(support.count(), 3);
    QCOMPARE(support.at(0).at(0).toBool(), false);
    QCOMPARE(support.at(1).at(0).toBool(), true);
    QCOMPARE(support.at(2).at(0).toBool(), false);
}

void CloudDriveTest::cloudSpaceOutcomeReachesItsReceiverOnce()
{
    PCloudFileProxy proxy(*m_client);
    Recorder recorder;
    proxy.openCloudSpacePage(&recorder, "onOutcome");
    // Without a receiver the request is still sent and takes the id call-2; its answer below must
    // reach nobody.
    proxy.openCloudSpacePage(nullptr, QString());
    const fakesorrel::Call call = fakesorrel::state().calls.value(0);
    QCOMPARE(call.arg.method, std::string("openCloudSpacePage"));
    QCOMPARE(
        call.arg.argMap,
        (std::map<std::string, std::string> { { "component", "photo" }, { "source", "photo" } }));
    proxy.onOpenCloudSpacePageResult(true, call.callId, fakesorrel::result(0));
    // The same id answered again: the receiver was dropped with the first answer, so the outcome
    // is not delivered twice.
    proxy.onOpenCloudSpacePageResult(true, call.callId, fakesorrel::result(0));
    proxy.onOpenCloudSpacePageResult(true, "call-2", fakesorrel::result(0));
    QCOMPARE(recorder.outcomes, QList<bool> { true });

    proxy.openCloudSpacePage(&recorder, "onOutcome");
    {
        // This receiver is destroyed before its answer, call-4, arrives; the proxy must notice
        // that instead of calling into it.
        Recorder gone;
        proxy.openCloudSpacePage(&gone, "onOutcome");
    }
    // A result state of 2 reaches the receiver as false, although the call itself succeeded.
    proxy.onOpenCloudSpacePageResult(true, "call-3", fakesorrel::result(2));
    proxy.onOpenCloudSpacePageResult(true, "call-4", fakesorrel::result(0));
    QCOMPARE(recorder.outcomes, QList<bool>({ true, false }));
}

void CloudDriveTest::openUrlIsCheckedThenOpened_data()
{
    QTest::addColumn<qlonglong>("fileId");
    QTest::addColumn<QString>("url");
    QTest::newRow("42") << 42LL << "zoasorrel:////type=open&fileid=42/";
    // The largest 64-bit id must appear with all its digits, which a detour through a smaller
    // integer or a double would lose.
    QTest::newRow("largest id") << std::numeric_limits<qlonglong>::max()
                                << "zoasorrel:////type=open&fileid=9223372036854775807/";
    // An empty url stands for a refusal: nothing may be opened.
    QTest::newRow("negative id refused") << -5LL << QString();
}

void CloudDriveTest::openUrlIsCheckedThenOpened()
{
    QFETCH(qlonglong, fileId);
    QFETCH(QString, url);
    Recorder recorder;
    // While set, the handler receives every URL of this scheme. It is removed at the end, because
    // the recorder is a local of this function.
    QDesktopServices::setUrlHandler("zoasorrel", &recorder, "onOpen");
    PCloudFileProxy proxy(*m_client);
    CloudClientHandover handover(*m_client, proxy);
    handover.openCloudFileBySorrel(fileId);
    if (url.isEmpty()) {
        // That nothing happens can't be waited for, so the event loop gets 100 ms in which a wrong
        // opening would show.
        QTest::qWait(100);
        QVERIFY(recorder.urls.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 1, 5000);
        QCOMPARE(recorder.urls.at(0).toString(), url);
    }
    QDesktopServices::unsetUrlHandler("zoasorrel");
}

void CloudDriveTest::transferWindowAndCloudSpaceAreSent()
{
    PCloudFileProxy proxy(*m_client);
    CloudClientHandover handover(*m_client, proxy);
    handover.notifyShowTransDetail();
    handover.openCloudSpace();
    handover.openCloudSpace();
    const QList<fakesorrel::Call> calls = fakesorrel::state().calls;
    QCOMPARE(calls.size(), 3);
    // A notice carries its name in the call's own method field, unlike the other requests, which
    // have it in arg.method. The record type and the caller are compared exactly as spelled here.
    QCOMPARE(calls.at(0).method, QStringLiteral("notifyShowTransDetail"));
    QCOMPARE(calls.at(0).recordType, QStringLiteral("NotifyShowtTransDeatilArg"));
    QCOMPARE(calls.at(0).notice.callFrom, std::string("ovraphoto_ablum"));
    QVERIFY(calls.at(0).notice.extraParam.empty());
    // Neither receiver nor slot: no answer is expected to a notice.
    QVERIFY(!calls.at(0).receiver && calls.at(0).slot.isEmpty());
    // Opening the cloud space twice sends two requests; they are not merged into one.
    QCOMPARE(calls.at(1).arg.method, std::string("openCloudSpacePage"));
    QCOMPARE(calls.at(2).arg.method, std::string("openCloudSpacePage"));
}

// QDesktopServices belongs to Qt Gui, so this test takes the main that creates a GUI application.
QTEST_MAIN(CloudDriveTest)
#include "tst_clouddrive.moc"
