// Pictures dropped on the browsing view: after the real move confirmation they are moved into a
// folder, uploaded to the cloud pictures or added to a cloud album; a drop on their own folder,
// a cancelled confirmation or a refused agreement leaves them where they are.
#include "browser/folders/PvMoveFilesThread.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/PictureDropHandler.h"
#include "platform/suite/DpiScale.h"
#include "tests/browser/support/DropWorld.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <sys/resource.h>

using namespace dropworld;

namespace {

// This is one more than the largest signed 32-bit number, 2147483647, so an id narrowed to an int
// on its way would no longer match.
const qint64 kTripId = 2147483648LL;

// Sub-folders are left out and the names come sorted, so expected lists have to be written in name
// order.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// True once the last drop's move, if it started one, has finished and its thread is gone.
bool moveFinished(const PvMultiPhotoView &view)
{
    // The guarded pointer turns null when the thread object is deleted. If no move was started it
    // is null from the beginning and the wait ends at once; otherwise the wait keeps the event
    // loop running so that the deletion can take place.
    const QPointer<PvMoveFilesThread> thread = view.dropHandler()->moveThread();
    return QTest::qWaitFor([&] { return thread.isNull(); }, kWaitMs);
}

// Hands the source pane a list of one album, as a reply for the logged-in user. The confirmation
// can then call that album by its name, while an id outside the list has none.
void addTripAlbum(DropWorld &world)
{
    auto albums = std::make_shared<Album_Lists_Result>();
    Album_Lists_Item_Result trip;
    trip.albumid = kTripId;
    trip.name = QStringLiteral("Trip");
    albums->items.push_back(trip);
    albums->total = 1;
    world.view->sourcePane()->onAlbumList(replyFor(world.login.user), 0, albums);
}

} // namespace

class TestDrops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }

    // Folder A holds a.jpg and b.jpg, folder B x.jpg; targets "A" and "B" name those folders,
    // files are named below the root.
    void acceptDragFiles_data()
    {
        // An answer of 1 confirms, 2 cancels and 0 closes the dialog. An empty "asked" means that
        // no dialog may open, and an album of -1 that nothing may be added to an album.
        QTest::addColumn<bool>("confirmation");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("inA");
        QTest::addColumn<QStringList>("inB");
        QTest::addColumn<bool>("uploaded");
        QTest::addColumn<qint64>("album");
        QTest::addColumn<bool>("event");

        const QStringList ab { "a.jpg", "b.jpg" };
        const QStringList x { "x.jpg" };
        const QStringList both { "A/a.jpg", "A/b.jpg" };
        const QString these = "Are you sure move these pictures to folder?";
        QTest::newRow("folder, two pictures")
            << true << true << "B" << both << 1 << these << QStringList() //
            << QStringList { "a.jpg", "b.jpg", "x.jpg" } << false << qint64(-1) << true;
        QTest::newRow("folder, one picture")
            << true << true << "B" << QStringList { "A/a.jpg" } << 1
            << "Are you sure move this pictures to folder?" << QStringList { "b.jpg" }
            << QStringList { "a.jpg", "x.jpg" } << false << qint64(-1) << true;
        // The first and last pictures are in A already and the middle one is in B. The whole drop
        // is passed over: no question, no event, and x.jpg stays in B although it could have
        // moved.
        QTest::newRow("first and last already there")
            << true << true << "A" << QStringList { "A/a.jpg", "B/x.jpg", "A/b.jpg" } << 1
            << QString() << ab << x << false << qint64(-1) << false;
        // With the confirmation off a drop on the pictures' own folder still moves nothing, but it
        // posts the event, unlike the row above.
        QTest::newRow("confirmation off, already there")
            << false << true << "A" << both << 1 << QString() << ab << x << false << qint64(-1)
            << true;
        QTest::newRow("confirmation off, folder")
            << false << true << "B" << QStringList { "A/a.jpg" } << 1 << QString()
            << QStringList { "b.jpg" } << QStringList { "a.jpg", "x.jpg" } << false << qint64(-1)
            << true;
        // The target "0" stands for the cloud pictures. An upload leaves the local files alone, so
        // A and B keep their names.
        QTest::newRow("cloud pictures")
            << true << true << "0" << both << 1 << "Whether to upload to the cloud image?" << ab
            << x << true << qint64(-1) << true;
        // The id travels as text and has to come back as the same 64-bit number in the album call.
        QTest::newRow("album the pane knows")
            << true << true << QString::number(kTripId) << both << 1
            << "Whether to add to Trip album?" << ab << x << false << kTripId << true;
        // Album 77 is not in the list given to the pane, so the question falls back to general
        // wording; the pictures are still added under id 77.
        QTest::newRow("album the pane does not know")
            << true << true << "77" << both << 1 << "Whether to add to cloud album?" << ab << x
            << false << qint64(77) << true;
        // Cancelling, here and in the next row, stops the drop before the event is posted as well
        // as before the files are touched.
        QTest::newRow("move cancelled")
            << true << true << "B" << both << 2 << these << ab << x << false << qint64(-1) << false;
        QTest::newRow("upload closed")
            << true << true << "0" << both << 0 << "Whether to upload to the cloud image?" << ab
            << x << false << qint64(-1) << false;
        // The agreement comes into play after the confirmation: the question is asked and the
        // event posted, yet nothing is uploaded.
        QTest::newRow("agreement refused")
            << true << false << "0" << both << 1 << "Whether to upload to the cloud image?" << ab
            << x << false << qint64(-1) << true;
        QTest::newRow("no pictures") << true << true << "B" << QStringList() << 1 << QString() << ab
                                     << x << false << qint64(-1) << false;
    }

    void acceptDragFiles()
    {
        QFETCH(bool, confirmation);
        QFETCH(bool, agreed);
        QFETCH(QString, target);
        QFETCH(QStringList, files);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        QFETCH(QStringList, inA);
        QFETCH(QStringList, inB);
        QFETCH(bool, uploaded);
        QFETCH(qint64, album);
        QFETCH(bool, event);

        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        const QString a = world.makeFolder("A", { "a.jpg", "b.jpg" });
        const QString b = world.makeFolder("B", { "x.jpg" });
        // The bytes are read before the drop, because x.jpg has to come through each row
        // unchanged, also when other pictures arrive beside it.
        const QByteArray bytesOfX = [&] {
            QFile file(QDir(b).filePath("x.jpg"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        addTripAlbum(world);
        world.settings.setBatchMoveTipShow(confirmation);
        world.agreement.state.agreed = agreed;
        QStringList paths;
        for (const QString &file : files)
            paths << QDir(world.root.path()).filePath(file);
        // "A" and "B" become real folder paths; "0" and the album ids go to the view as they
        // stand.
        const QString where = target == "A" ? a : target == "B" ? b : target;

        // Created ahead of the call so that the answer is ready when the dialog opens.
        DialogAnswerer answerer(answer);
        world.view->accecptDragFiles(where, paths);
        // The files are moved on a thread of their own, so the folders may be read only after it
        // has finished.
        QVERIFY(moveFinished(*world.view));

        if (asked.isEmpty()) {
            QVERIFY(answerer.texts.isEmpty());
        } else {
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.first().contains(asked), qPrintable(answerer.texts.first()));
        }
        QCOMPARE(namesIn(a), inA);
        QCOMPARE(namesIn(b), inB);
        QFile x(QDir(b).filePath("x.jpg"));
        QVERIFY(x.open(QIODevice::ReadOnly));
        QCOMPARE(x.readAll(), bytesOfX);
        // One drop makes one upload call carrying its paths in drop order: for both pictures the
        // list holds a single entry of two paths, not two entries.
        QCOMPARE(world.cloud.uploads,
                 uploaded ? QList<QStringList> { paths } : QList<QStringList>());
        // The extra parentheses around the expected list keep the comma inside QPair from
        // splitting the macro's arguments.
        if (album < 0)
            QVERIFY(world.cloud.albumAdds.isEmpty());
        else
            QCOMPARE(world.cloud.albumAdds,
                     (QList<QPair<qint64, QStringList>> { { album, paths } }));
        const QVector<PostedEvent> moves = world.moveEvents();
        // A drop posts one event however many pictures it carries.
        QCOMPARE(moves.size(), event ? 1 : 0);
        if (event) {
            QCOMPARE(moves.first().fields.value("action"), QStringLiteral("click"));
            QCOMPARE(moves.first().fields.value("button"), QStringLiteral("move"));
            QCOMPARE(moves.first().fields.value("type"),
                     world.view->middleWidget()->sourceName(QString()));
        }
    }

    // The first move copies a large picture across file systems; the second drop stops it, so
    // the picture stays where it was and nothing of it is left in the target.
    void secondFolderDropStopsTheFirst()
    {
        DropWorld world;
        // With the confirmation off no dialog stands between the two drops, so the second can come
        // while the first is still copying.
        world.settings.setBatchMoveTipShow(false);
        // /dev/shm is a memory file system. A move from there to a folder on another file system
        // cannot be a plain rename; it has to copy the bytes and then remove the source, which
        // leaves time to stop it.
        QTemporaryDir ram(QStringLiteral("/dev/shm/photo-drop-XXXXXX"));
        QVERIFY(ram.isValid());
        const QString big = ram.filePath("big.jpg");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One mebibyte written 64 times gives 67108864 bytes, enough for the copy to be under
            // way when the second drop comes.
            const QByteArray mebibyte(1 << 20, 'p');
            for (int i = 0; i < 64; ++i)
                QCOMPARE(file.write(mebibyte), qint64(mebibyte.size()));
        }
        const QString a = world.makeFolder("A", { "a.jpg" });
        const QString b = world.makeFolder("B", {});

        world.view->accecptDragFiles(b, { big });
        // A guarded pointer is needed here, since the thread object goes away by itself and a
        // plain pointer would dangle in the wait below.
        const QPointer<PvMoveFilesThread> first = world.view->dropHandler()->moveThread();
        QVERIFY(first);
        // The test does not return to the event loop between the drops, so the first move has had
        // no chance to be wound up there.
        world.view->accecptDragFiles(b, { QDir(a).filePath("a.jpg") });
        const QPointer<PvMoveFilesThread> second = world.view->dropHandler()->moveThread();
        QVERIFY(second && second != first);

        // Both threads have to be gone before the files are checked, or a half-written copy could
        // still be there.
        QVERIFY(QTest::qWaitFor([&] { return first.isNull() && second.isNull(); }, kWaitMs));
        QVERIFY(QFileInfo(big).isFile());
        QCOMPARE(QFileInfo(big).size(), qint64(64) << 20);
        // A leftover part of big.jpg would show up in this list; its absence means that the
        // stopped copy was cleared away.
        QCOMPARE(namesIn(b), QStringList { "a.jpg" });
        // The stopped drop counts too: the event belongs to the drop, not to a completed move.
        QCOMPARE(world.moveEvents().size(), 2);
    }

    // A move out of the shown folder lists it again without the pictures that left.
    void moveOutOfTheShownFolderReloadsIt()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        world.settings.setBatchMoveTipShow(false);
        const QString a = world.makeFolder("A", { "a.jpg", "b.jpg", "c.jpg" });
        const QString b = world.makeFolder("B", {});
        QVERIFY(world.showFolder(a));
        // The full listing is checked first, so that the shorter one below can be put down to the
        // move.
        QCOMPARE(world.listed(), QStringList({ "a.jpg", "b.jpg", "c.jpg" }));

        world.view->accecptDragFiles(b, { QDir(a).filePath("a.jpg"), QDir(a).filePath("c.jpg") });
        QTRY_COMPARE_WITH_TIMEOUT(world.listed(), QStringList { "b.jpg" }, kWaitMs);
        // The mark that asks for a reload has to be down again once the reload is done, or a later
        // drop would find it already set.
        QVERIFY(!world.view->middleWidget()->reloadAfterDrag());
        QCOMPARE(namesIn(b), QStringList({ "a.jpg", "c.jpg" }));
    }

    // Pictures that could not move are counted in the view's tip bubble: here the target's
    // volume takes no byte of the copy a move across file systems makes.
    void failedMoveIsTold()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        world.settings.setBatchMoveTipShow(false);
        QTemporaryDir ram(QStringLiteral("/dev/shm/photo-drop-XXXXXX"));
        QVERIFY(ram.isValid());
        // Both files have content on purpose: an empty file could be copied without writing a byte
        // and would not run into the limit set below.
        QStringList pictures;
        for (const char *name : { "a.jpg", "b.jpg" }) {
            QFile file(ram.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'p'));
            pictures << file.fileName();
        }
        const QString b = world.makeFolder("B", {});

        // A write beyond the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error that the move can report.
        const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit saved
        {
        };
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Starting from the saved limits keeps the hard limit as it was; lowering that too would
        // prevent an ordinary process from raising the soft limit again.
        struct rlimit full = saved;
        // With a limit of 0 even the first byte of a file is refused. The limit holds for the
        // whole process, so it reaches the moving thread as well.
        full.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &full);
        world.view->accecptDragFiles(b, pictures);
        // The outcome is kept in a variable instead of being verified here, because a failing
        // check returns from the function and would leave the limit and the signal setting in
        // force for later cases.
        const bool told
            = QTest::qWaitFor([&] { return !world.view->lastTip().isEmpty(); }, kWaitMs);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
        QVERIFY(told);
        // The tip counts the failed pictures, here both of them, and the sources have to be still
        // in place.
        QCOMPARE(world.view->lastTip(), QStringLiteral("2 file(s) could not be moved"));
        QVERIFY(QFileInfo(pictures.first()).isFile());
        QVERIFY(QFileInfo(pictures.last()).isFile());
    }

    // Pictures dropped as file URLs on the grid of a folder go to that folder after the
    // confirmation, which opens once the drop event has ended; the grid then shows them.
    void dropOnTheGridMovesIntoItsFolder()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        const QString a = world.makeFolder("A", { "a.jpg", "b.jpg" });
        const QString b = world.makeFolder("B", { "x.jpg" });
        // The grid has to show B before the drop, since the folder it lists is the target.
        QVERIFY(world.showFolder(b));

        QMimeData data;
        // The text file is not a picture and has to be dropped from the list, which is why the
        // question below uses the wording for one picture.
        data.setUrls({ QUrl::fromLocalFile(QDir(a).filePath("a.jpg")),
                       QUrl::fromLocalFile(QDir(a).filePath("notes.txt")) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              {});
        QApplication::sendEvent(world.grid(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        DialogAnswerer answerer(1);
        QApplication::sendEvent(world.grid(), &drop);
        // The dialog must not open inside the drop event: the sender of the drag would be held up
        // until it was answered. It appears once the event loop runs in the wait below.
        QVERIFY(answerer.texts.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(world.listed(), QStringList({ "a.jpg", "x.jpg" }), kWaitMs);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().contains("Are you sure move this pictures to folder?"));
        // The one picture has left A, so this was a move and not a copy, though the drag offered
        // both.
        QCOMPARE(namesIn(a), QStringList { "b.jpg" });
    }
};

QTEST_MAIN(TestDrops)
#include "tst_drops.moc"
