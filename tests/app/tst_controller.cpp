/*
 * Checks the main window's controller from outside: each test builds its own ControlWorld,
 * adjusting the ControlServices through a function where it needs shorter delays or its own
 * factories. The test then sends signals, changes the host's selection or triggers commands, and
 * reads the result from the recorded peer calls, the controller's signals and its return values.
 * Timed steps need a running event loop, so the tests wait with settle() or a signal spy before
 * they compare. The peer call list grows throughout a test, so the counts taken from it are
 * running totals.
 */
#include "app/handover/PvIpcSExchange.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "foundation/core/PCommand.h"
#include "foundation/settings/PluginSettings.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "tests/app/support/ControlWorld.h"

#include <QCloseEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

constexpr int kShortDelay = 10;

// The four delays share one value because settle() relies on equal delays firing in start order. A
// delay left longer could still be pending when settle() returns.
void shortenTimings(ControlServices &services)
{
    services.timings.cloudCheckRetry = kShortDelay;
    services.timings.cloudCheckAfterStart = kShortDelay;
    services.timings.shellExtensionCheck = kShortDelay;
    services.timings.tokenPoll = kShortDelay;
}

// Lets every timer of the given delay started before now fire: timers of equal delay fire in
// the order they were started.
void settle(int delay = kShortDelay)
{
    QTimer sentinel;
    sentinel.setSingleShot(true);
    QSignalSpy fired(&sentinel, &QTimer::timeout);
    sentinel.start(delay);
    // The 5000 ms is only an upper limit; the wait ends when the sentinel fires. By default a
    // failure here is recorded but returns from this helper alone, so the calling test goes on.
    QVERIFY(fired.wait(5000));
}

// Gives the controller one answer of the cloud client about its methods, lets the retry timers
// run and returns how often the controller has asked so far.
int answerMethodCheck(ControlWorld &world, bool supported)
{
    // The signal comes before settle() so that a retry timer started by this answer is already
    // running when the sentinel starts.
    emit world.peers.supportFileToCloud(supported);
    settle();
    return world.peers.calls.count(QStringLiteral("queryIpcMethodList"));
}

// QWidget::close() returns false when the close event is not accepted, so this flag lets a test
// play a dialog that declines to go and later gives in.
class RefusingDialog : public QWidget
{
public:
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent *event) override { event->setAccepted(!refuse); }
};

// The content is PNG whatever the name says: "b.jpg" in the token test holds PNG data under a JPEG
// suffix.
QString writePicture(const QTemporaryDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path, "PNG");
    return path;
}

} // namespace

class ControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void methodCheckRetriesFiveTimes();
    void positiveAnswerKeepsTheCount();
    void delayInitRunsOnceInOrder_data();
    void delayInitRunsOnceInOrder();
    void shellExtensionStepFollowsSettings_data();
    void shellExtensionStepFollowsSettings();
    void tokenPollReadsEachNewToken();
    void tokenPollPassesOnlyPictureFiles();
    void closeWindowWaitsForTheDetailsDialog();
    void currentImageFollowsSelection();
    void commandsByNameAndAppInfoEntries();
};

// onDelayInit() is not called here, so its own first question is absent and the count shows
// retries alone: 1, 2, 3, 4, 5, then still 5 after the sixth refusal and 6 after the seventh.
void ControllerTest::methodCheckRetriesFiveTimes()
{
    ControlWorld world(shortenTimings);
    // The first negative answer and five more from the retries; the sixth ends the series.
    for (int negative = 1; negative <= 6; ++negative)
        QCOMPARE(answerMethodCheck(world, false), qMin(negative, 5));
    // A seventh negative answer (to a later question) starts a new series.
    QCOMPARE(answerMethodCheck(world, false), 6);
}

void ControllerTest::positiveAnswerKeepsTheCount()
{
    ControlWorld world(shortenTimings);
    for (int i = 0; i < 3; ++i)
        answerMethodCheck(world, false);
    // A positive answer asks nothing further, so the total stays at 3. It does not reset the
    // series either: were it to do so, the three refusals that follow would bring the total to 6
    // instead of 5.
    QCOMPARE(answerMethodCheck(world, true), 3);
    answerMethodCheck(world, false);
    QCOMPARE(answerMethodCheck(world, false), 5);
    // Two retries were left: this negative answer ends the series.
    QCOMPARE(answerMethodCheck(world, false), 5);
}

// Qt Test calls this first and then runs the test of the same name once for each row.
void ControllerTest::delayInitRunsOnceInOrder_data()
{
    QTest::addColumn<bool>("clientRunning");
    QTest::addColumn<QStringList>("expected");
    const QStringList rest {
        "viewDelayInit",           "setLoginSource 1",     "connectAccountSdk",
        "downloadServerConnected", "signalStartAnimation", "signalFMPCompleted"
    };
    QTest::newRow("client running") << true << QStringList { "queryIpcMethodList" } + rest;
    // With no client running, the start takes first place and the method question moves behind all
    // the other steps, so this row expects eight entries where the other expects seven.
    QTest::newRow("client absent")
        << false
        << QStringList { "startCloudClient" } + rest + QStringList { "queryIpcMethodList" };
}

void ControllerTest::delayInitRunsOnceInOrder()
{
    QFETCH(bool, clientRunning);
    QFETCH(QStringList, expected);
    ControlWorld world(shortenTimings);
    world.peers.clientRunning = clientRunning;
    QStringList &calls = world.peers.calls;
    PMultiControl &control = *world.control;
    // The signals are written into the same list in which the peers record their calls, so one
    // comparison checks the order across both.
    connect(&control, &PMultiControl::viewDelayInit, this, [&] { calls << "viewDelayInit"; });
    connect(&world.plugins, &PhotoPluginManager::downloadServerConnected, this,
            [&] { calls << "downloadServerConnected"; });
    connect(&control, &PImageControl::signalStartAnimation, this,
            [&] { calls << "signalStartAnimation"; });
    connect(&control, &PImageControl::signalFMPCompleted, this,
            [&] { calls << "signalFMPCompleted"; });

    control.onDelayInit();
    // The second call must change nothing: the exact list comparison below would show any step
    // that ran twice.
    control.onDelayInit();
    settle();
    QCOMPARE(calls, expected);
    QVERIFY(control.recentFilesList());
}

// Either setting alone is enough to require the update; only with both off must it be left out.
void ControllerTest::shellExtensionStepFollowsSettings_data()
{
    QTest::addColumn<bool>("thumbnailProvider");
    QTest::addColumn<bool>("psdAssociated");
    QTest::addColumn<bool>("updated");
    QTest::newRow("neither") << false << false << false;
    QTest::newRow("thumbnail provider") << true << false << true;
    QTest::newRow("psd associated") << false << true << true;
}

void ControllerTest::shellExtensionStepFollowsSettings()
{
    QFETCH(bool, thumbnailProvider);
    QFETCH(bool, psdAssociated);
    QFETCH(bool, updated);
    ControlWorld world(shortenTimings);
    world.settings.setUserThumbnailProvider(thumbnailProvider);
    world.peers.psdAssociated = psdAssociated;
    world.control->onDelayInit();
    settle();
    // The list is searched for the whole string, so the arguments of the recorded call count as
    // well as its name.
    QCOMPARE(world.peers.calls.contains(QStringLiteral("updateShellContextMenu update 1")),
             updated);
}

void ControllerTest::tokenPollReadsEachNewToken()
{
    QTemporaryDir folder;
    const QString a = writePicture(folder, QStringLiteral("a.png"));
    const QString b = writePicture(folder, QStringLiteral("b.jpg"));
    ControlWorld world(shortenTimings);
    PluginSettings settings(world.store);
    auto setToken = [&](const QString &token) {
        settings.setGroupValue(QStringLiteral("lumigrid"), QStringLiteral("token"), token);
    };
    PvIpcSExchange sender;
    const QString tokenA = sender.createToken(a);
    const QString tokenB = sender.createToken(b);
    // This token comes from an exchange of its own, so releasing its memory leaves the two tokens
    // of the other sender readable.
    PvIpcSExchange gone;
    const QString tokenGone = gone.createToken(a);
    gone.releaseSharedMemory();

    QSignalSpy handed(world.control.get(), &PMultiControl::updatePhotoByToken);
    world.control->onDelayInit();
    setToken(tokenGone);
    // Several poll periods pass with the dead token set, which must neither hand anything over nor
    // stop the polling for the next token.
    settle(3 * kShortDelay);
    setToken(tokenA);
    QVERIFY(handed.wait(5000));
    // The token stays unchanged over several polls here; it must be handed over once, not once per
    // poll.
    settle(3 * kShortDelay);
    setToken(tokenB);
    QTRY_COMPARE(handed.size(), 2);
    settle(3 * kShortDelay);
    // The first token again, after another one: it counts as new because only a change from the
    // previous token matters, not whether it was ever seen.
    setToken(tokenA);
    QTRY_COMPARE(handed.size(), 3);
    settle(3 * kShortDelay);
    // A hand-over from the dead token or a repeated one from an unchanged token would make this
    // total larger than 3.
    QCOMPARE(handed.size(), 3);
    QCOMPARE(handed.at(0).at(0).toString(), a);
    QCOMPARE(handed.at(1).at(0).toString(), b);
    QCOMPARE(handed.at(2).at(0).toString(), a);
    // The recent store took them: the last one handed over is first today.
    QCOMPARE(world.control->recentFilesList()->todayFiles().value(0), a);
}

void ControllerTest::tokenPollPassesOnlyPictureFiles()
{
    QTemporaryDir folder;
    const QString picture = writePicture(folder, QStringLiteral("p.png"));
    const QString fifo = folder.filePath(QStringLiteral("pipe.jpg"));
    // The pipe's name passes a check by suffix, but opening a pipe for reading normally blocks
    // until a writer comes. It has to be ruled out by its file type before anything tries to read
    // it.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    // An ordinary directory with a picture's suffix, so the name alone cannot decide.
    const QString linkedFolder = folder.filePath(QStringLiteral("sub.png"));
    QDir().mkpath(linkedFolder);
    // The one good picture stands last, so its arrival shows that the five entries before it are
    // skipped one by one and do not void the whole token.
    const QStringList list { folder.filePath(QStringLiteral("missing.png")),
                             fifo,
                             text,
                             QStringLiteral("relative.png"),
                             linkedFolder,
                             picture };

    ControlWorld world(shortenTimings);
    PvIpcSExchange sender;
    QSignalSpy handed(world.control.get(), &PMultiControl::updatePhotoByToken);
    world.control->onDelayInit();
    PluginSettings(world.store)
        .setGroupValue(QStringLiteral("lumigrid"), QStringLiteral("token"),
                       sender.createToken(list.join(QLatin1Char('|'))));
    QVERIFY(handed.wait(5000));
    QCOMPARE(handed.first().at(0).toString(), picture);
}

void ControllerTest::closeWindowWaitsForTheDetailsDialog()
{
    // Declared before the world because the factory writes to it by reference. It turns null by
    // itself when the dialog is destroyed, which the end of the test relies on.
    QPointer<RefusingDialog> dialog;
    ControlWorld world([&](ControlServices &services) {
        services.makeDetailsDialog = [&](QWidget *) {
            dialog = new RefusingDialog;
            return dialog.data();
        };
    });
    PMultiControl &control = *world.control;
    QVERIFY(control.closeWindow());
    QCOMPARE(world.host.releases, 1);

    control.commandById(5)->onTriggered(true);
    QVERIFY(dialog);
    QVERIFY(control.commandById(5)->isChecked());
    QVERIFY(control.commandById(6)->isEnabled());
    // A refused close must stop the whole step: the result is false and the host's release count
    // stays at 1. Once the dialog gives in, the same call succeeds and the count becomes 2.
    QVERIFY(!control.closeWindow());
    QCOMPARE(world.host.releases, 1);
    dialog->refuse = false;
    QVERIFY(control.closeWindow());
    QCOMPARE(world.host.releases, 2);

    control.commandById(6)->onTriggered(true);
    // The pointer is checked straight after the command, so a deletion left waiting for the event
    // loop would fail here.
    QVERIFY(!dialog);
    QVERIFY(!control.commandById(5)->isChecked());
    QVERIFY(!control.commandById(6)->isEnabled());
}

void ControllerTest::currentImageFollowsSelection()
{
    QTemporaryDir folder;
    const QString a = writePicture(folder, QStringLiteral("a.png"));
    const QString b = writePicture(folder, QStringLiteral("b.png"));
    // Both objects are declared before the world, since its picture factory keeps references to
    // them.
    ImageFormats formats;
    platform::LinkedPhotoKitLibrary photoKit;
    int made = 0;
    ControlWorld world([&](ControlServices &services) {
        services.makePicture = [&](const QString &path) {
            ++made;
            return createImageWrapper(ImageServices(formats, photoKit), path, true, 0);
        };
    });
    PMultiControl &control = *world.control;
    QVERIFY(!control.refreshCurrentImage());

    world.host.selection = QStringList { a, b };
    const QSharedPointer<ImageWrapper> first = control.refreshCurrentImage();
    QVERIFY(first);
    QCOMPARE(first->filePath(), a);
    // An unchanged selection must give back the same object without calling the factory again,
    // hence one picture made after two refreshes.
    QCOMPARE(control.refreshCurrentImage(), first);
    QCOMPARE(made, 1);
    QCOMPARE(control.currentImage(), first);

    world.host.selection = QStringList { b };
    QCOMPARE(control.refreshCurrentImage()->filePath(), b);
    QCOMPARE(made, 2);

    // The selection still names b.png, yet album id 0 alone takes the current picture away, and
    // the stored one is dropped with it.
    world.host.albumId = 0;
    QVERIFY(!control.refreshCurrentImage());
    QVERIFY(!control.currentImage());
}

void ControllerTest::commandsByNameAndAppInfoEntries()
{
    int dialogs = 0;
    ControlWorld world([&](ControlServices &services) {
        services.makeDetailsDialog = [&](QWidget *) {
            ++dialogs;
            return new QWidget;
        };
    });
    PMultiControl &control = *world.control;
    QVERIFY(control.commandByName(QStringLiteral("Details")));
    QCOMPARE(control.commandByName(QStringLiteral("Details"))->id(), 5);
    // Names are matched by exact case, and an empty name finds nothing even though nameless
    // commands exist.
    QVERIFY(!control.commandByName(QStringLiteral("details")));
    QVERIFY(!control.commandByName(QString()));

    PhotoAppInfo entry;
    entry.type = QStringLiteral("internalApp");
    entry.params = QStringLiteral("NoSuchCommand");
    control.runAppInfoEntry(entry, QStringLiteral("info"), 3, QString());
    QCOMPARE(dialogs, 0);
    // Without parameters no nameless command (such as 6, closing the details) is triggered.
    control.commandById(5)->onTriggered(true);
    QCOMPARE(dialogs, 1);
    entry.params.clear();
    control.runAppInfoEntry(entry, QStringLiteral("info"), 3, QString());
    // Had the empty parameter matched command 6, the dialog opened above would be closed by now.
    QVERIFY(control.detailsDialog());
    // Closes the dialog and restarts the counter, so that the entries below are judged by whether
    // they open a new one.
    control.commandById(6)->onTriggered(true);
    dialogs = 0;
    entry.params = QStringLiteral("Details");
    entry.type = QStringLiteral("InternalApp");
    control.runAppInfoEntry(entry, QStringLiteral("info"), 3, QString());
    QCOMPARE(dialogs, 0);
    entry.type = QStringLiteral("internalApp");
    control.runAppInfoEntry(entry, QStringLiteral("info"), 3, QString());
    QCOMPARE(dialogs, 1);

    // Actions reach the same controller through the skin kit's interface.
    auto *actions = qobject_cast<ActionController *>(&control);
    // qobject_cast gives null unless the controller also declares the interface to Qt's
    // meta-object system; inheriting from it is not enough.
    QVERIFY(actions);
    // The test creates neither path: both results come from the selection's text, joined with "|"
    // for the list and cut to the first entry for the single path.
    world.host.selection = QStringList { QStringLiteral("/x/a.png"), QStringLiteral("/x/b.png") };
    QCOMPARE(actions->fileListText(), QStringLiteral("/x/a.png|/x/b.png"));
    QCOMPARE(actions->selectedImagePath(), QStringLiteral("/x/a.png"));
}

QTEST_MAIN(ControllerTest)
#include "tst_controller.moc"
