// The app list's tools on the browsing view's selection: at most 20 pictures a run, "Crop" on
// several becoming "Batch Cut", nothing for an unknown source or tool; cloud pictures first
// brought to the disk behind the cancellable waiting tip, the tool running on what arrived.
#include "browser/overlays/PvButtonTipsWidget.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PvPhotoTipsLabel.h"
#include "tests/browser/support/DropWorld.h"
#include "tests/browser/support/ViewRoad.h"

using namespace dropworld;

namespace {

// Used for both kinds of picture: local ones show it as the view's tip, cloud ones as the text of
// the waiting tip.
const QString kLimitTip = QStringLiteral("Processing up to 20 images, loading");

// A folder of count pictures shown in the grid, the first selected of them picked in order.
QStringList showAndSelect(DropWorld &world, int count, int selected)
{
    QStringList names;
    // Two digits with a leading zero, p00.jpg to p24.jpg, so that sorting by name is also sorting
    // by number; unpadded, p10 would come before p2.
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    const QString folder = world.makeFolder("pictures", names);
    // An empty list tells the caller that the folder did not show, and its check of the size then
    // fails.
    if (!world.showFolder(folder))
        return {};
    QStringList picked;
    for (int i = 0; i < selected; ++i) {
        picked << QDir(folder).filePath(names.at(i));
        // Pictures are added one at a time, and picked keeps that order; localPictures() compares
        // the tool's files against it.
        world.grid()->selectPath(picked.last(), true);
    }
    return picked;
}

} // namespace

// Local tests look at what the tool was started with. Cloud tests go through two steps, the
// landing request and an answer the test sends itself, and check the waiting tip in between.
class TestViewTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }

    void localPictures_data()
    {
        // An empty started means that no tool may run; files and code are then not looked at.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("started");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("tip");

        QTest::newRow("crop on two")
            << "Crop"
            << "album_rightclick" << 2 << "Batch Cut" << 2 << 28 << QString();
        // 25 selected and 20 expected: the surplus is dropped and the user told, while the run
        // still goes ahead.
        QTest::newRow("resize on 25")
            << "Pic Resize2"
            << "album_func" << 25 << "Pic Resize2" << 20 << 34 << kLimitTip;
        QTest::newRow("crop on 25")
            << "Crop"
            << "album_rightclick" << 25 << "Batch Cut" << 20 << 28 << kLimitTip;
        QTest::newRow("by key") << "Batch PicCompress"
                                << "album_keyboard" << 3 << "Batch PicCompress" << 3 << 1
                                << QString();
        // 25 pictures are over the limit, yet no tip is expected: an unknown source ends the call
        // before the user is told anything.
        QTest::newRow("unknown source") << "Pic Resize2"
                                        << "album_other" << 25 << QString() << 0 << 0 << QString();
        QTest::newRow("unknown tool")
            << "Magic Wand"
            << "album_rightclick" << 2 << QString() << 0 << 0 << QString();
    }

    void localPictures()
    {
        QFETCH(QString, tool);
        QFETCH(QString, source);
        QFETCH(int, selected);
        QFETCH(QString, started);
        QFETCH(int, files);
        QFETCH(int, code);
        QFETCH(QString, tip);

        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        // The folder holds 25 pictures in each row; only the number selected changes.
        const QStringList picked = showAndSelect(world, 25, selected);
        QCOMPARE(picked.size(), selected);

        world.view->openWithTool(tool, source);

        // Compared before the branch, so the rows that start nothing are checked for an unwanted
        // tip too.
        QCOMPARE(world.view->lastTip(), tip);
        if (started.isEmpty()) {
            QVERIFY(world.tools.starts.isEmpty());
            return;
        }
        QCOMPARE(world.tools.starts.size(), 1);
        const ToolStart start = world.tools.starts.first();
        QCOMPARE(start.tool, started);
        QCOMPARE(start.source, source);
        // The first pictures in picking order are the ones kept: for 25 selected, p00.jpg to
        // p19.jpg.
        QCOMPARE(start.files, picked.mid(0, files));
        QCOMPARE(start.sourceCode, code);
        QVERIFY(world.cloud.landRequests.isEmpty());
    }

    // Two cloud pictures with "Crop": the client is asked for both behind the waiting tip; of
    // its answer only the picture that arrived and exists goes to "Batch Cut".
    void cloudPicturesRunOnWhatArrived()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QCOMPARE(showAndSelectCloud(world, 3, 2).size(), 2);
        // The id the fake client gives for the landing request. It has to be set before
        // openWithTool(), and the answer below must carry the same id to be matched.
        world.cloud.callId = QStringLiteral("c1");

        world.view->openWithTool(QStringLiteral("Crop"), QStringLiteral("album_rightclick"));

        QCOMPARE(world.cloud.landRequests.size(), 1);
        const LandRequest request = world.cloud.landRequests.first();
        QCOMPARE(request.fileIds, QStringList({ "11", "12" }));
        QCOMPARE(request.receiver.data(), world.view);
        // The slot is handed over by name, as text, so the compiler does not notice when
        // onCloudFileOnLand is renamed; this comparison does.
        QCOMPARE(request.slot, QStringLiteral("onCloudFileOnLand"));
        QCOMPARE(request.cacheType, 0);
        PvButtonTipsWidget *tip = world.view->waitingTip();
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->waitingKey(), QStringLiteral("cloudphotos_load"));
        QCOMPARE(tip->textLabel()->text(), QStringLiteral("Cloud image loading"));
        QVERIFY(world.tools.starts.isEmpty());

        // makeFolder() writes 11.jpg only. The path for 12.jpg lies in the same folder but has no
        // file.
        const QString arrived = world.makeFolder("land", { "11.jpg" }) + "/11.jpg";
        const QString notThere = QDir(world.root.path()).filePath("land/12.jpg");
        // Only 11 passes: 12 is reported with 1 but its file is missing, and 13 has an existing
        // path but is reported with -1.
        answerLanding(world, "c1", true, "u1",
                      { landed(11, arrived, 1), landed(12, notThere, 1), landed(13, arrived, -1) });

        // The answer is delivered through the event loop, so the start is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(world.tools.starts.size(), 1, kWaitMs);
        QCOMPARE(world.tools.starts.first().tool, QStringLiteral("Batch Cut"));
        QCOMPARE(world.tools.starts.first().files, QStringList { arrived });
        QCOMPARE(world.tools.starts.first().sourceCode, 28);
        QVERIFY(!tip->isVisible());
    }

    // The limit is applied before the client is asked, so the surplus pictures are not fetched at
    // all.
    void cloudTruncatedToTwenty()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QCOMPARE(showAndSelectCloud(world, 25, 25).size(), 25);
        world.cloud.callId = QStringLiteral("c1");

        world.view->openWithTool(QStringLiteral("Pic Resize2"), QStringLiteral("album_func"));

        QCOMPARE(world.cloud.landRequests.size(), 1);
        QStringList twenty;
        // The cloud ids start at 11, so the first twenty are 11 to 30; all 25 would run to 35.
        for (int id = 11; id < 31; ++id)
            twenty << QString::number(id);
        QCOMPARE(world.cloud.landRequests.first().fileIds, twenty);
        QCOMPARE(world.view->waitingTip()->textLabel()->text(), kLimitTip);
    }

    // A failed fetch or one for another user starts nothing and is forgotten: the same call
    // answered well afterwards starts nothing either.
    void cloudAnswerThatStartsNothing_data()
    {
        // u1 is the user whose answers are taken in these tests. Each row spoils one thing, the
        // result or the user, and leaves the rest of the answer good.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("user");
        QTest::newRow("failed") << false << "u1";
        QTest::newRow("another user") << true << "u2";
        QTest::newRow("nobody") << true << QString();
    }

    void cloudAnswerThatStartsNothing()
    {
        QFETCH(bool, ok);
        QFETCH(QString, user);
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QCOMPARE(showAndSelectCloud(world, 3, 1).size(), 1);
        world.cloud.callId = QStringLiteral("c1");
        world.view->openWithTool(QStringLiteral("Pic Resize2"), QStringLiteral("album_rightclick"));
        const QString arrived = world.makeFolder("land", { "11.jpg" }) + "/11.jpg";

        answerLanding(world, "c1", ok, user, { landed(11, arrived, 1) });
        // The tip going away shows that the first answer has been dealt with before the second one
        // is sent.
        QTRY_VERIFY_WITH_TIMEOUT(!world.view->waitingTip()->isVisible(), kWaitMs);
        // Good in every respect: it would start the tool if the view still remembered call c1.
        answerLanding(world, "c1", true, "u1", { landed(11, arrived, 1) });
        // The second answer's delivery is queued ahead of the marker's.
        QVERIFY(viewroad::waitForCloudAnswers(world.cloud, kWaitMs, world.view));
        QVERIFY(world.tools.starts.isEmpty());
    }

    // Cancelling the tip cancels the client's call; its late answer starts nothing.
    void cancellingTheWaitingTip()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QCOMPARE(showAndSelectCloud(world, 3, 2).size(), 2);
        world.cloud.callId = QStringLiteral("c1");
        world.view->openWithTool(QStringLiteral("Pic Resize2"), QStringLiteral("album_rightclick"));
        PvButtonTipsWidget *tip = world.view->waitingTip();
        // The tip is waited for as a window of its own, so that the click below meets a shown
        // widget.
        QVERIFY(QTest::qWaitForWindowExposed(tip));

        PvPhotoTipsLabel *cancel = tip->findChild<PvPhotoTipsLabel *>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The client is told to cancel by the call's own id, the one it gave for the request.
        QCOMPARE(world.cloud.cancelled, QStringList { "c1" });
        QVERIFY(!tip->isVisible());

        const QString arrived = world.makeFolder("land", { "11.jpg" }) + "/11.jpg";
        answerLanding(world, "c1", true, "u1", { landed(11, arrived, 1) });
        // Waits until the late answer has been delivered; without this, the empty list below would
        // prove nothing.
        QVERIFY(viewroad::waitForCloudAnswers(world.cloud, kWaitMs, world.view));
        QVERIFY(world.tools.starts.isEmpty());
    }

    // Without a client call the tool goes on at once, with nothing fetched and no tip.
    void noClientCallRunsAtOnce()
    {
        // callId is left unset here, so the landing request yields no call to wait for.
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QCOMPARE(showAndSelectCloud(world, 3, 2).size(), 2);

        world.view->openWithTool(QStringLiteral("Pic Resize2"), QStringLiteral("album_func"));

        QCOMPARE(world.cloud.landRequests.size(), 1);
        QCOMPARE(world.tools.starts.size(), 1);
        QCOMPARE(world.tools.starts.first().tool, QStringLiteral("Pic Resize2"));
        // The tool runs even so, with an empty file list: nothing was fetched, and the cloud ids
        // are not passed on in place of paths.
        QVERIFY(world.tools.starts.first().files.isEmpty());
        // The same code as for local pictures with this tool and source.
        QCOMPARE(world.tools.starts.first().sourceCode, 34);
        QVERIFY(!world.view->waitingTip()->isVisible());
    }
};

// Gives the test its main() and QApplication; the .moc include below it carries the meta-object
// code of the class above.
QTEST_MAIN(TestViewTools)
#include "tst_viewtools.moc"
