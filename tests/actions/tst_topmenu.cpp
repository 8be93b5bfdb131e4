/*
 * Drives a PvMultiTopMenuWidget through doAction and through clicks on its buttons, over real
 * files in a temporary directory and the real clipboard. The fake host, cloud and chooser answer
 * from preset fields and note the requests in string lists, which most tests compare whole, so a
 * missing or extra request fails them. A test fills the fakes first, then makes the bar, acts, and
 * for work done by a worker waits for updateArea or for the waiting flag to drop before it reads
 * lists and folders. init() renews the directory and the fakes before each row, but the settings
 * live as long as the test object.
 */
#include "actions/menus/FileClipboard.h"
#include "actions/menus/FolderChooser.h"
#include "actions/menus/PvMultiTopMenuWidget.h"
#include "actions/menus/TopMenuHost.h"
#include "actions/seams/TopMenuCloud.h"
#include "foundation/settings/PSettings.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/CommandPushButton.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// Questions, tips and host actions go to steps, usage reports to events. Each list keeps its own
// order, but nothing records how entries of one list fall between entries of the other.
class FakeHost : public TopMenuHost
{
public:
    QWidget *mainWindow() override { return nullptr; }
    QStringList selectedFiles() override { return selection; }
    QList<qint64> selectedCloudFileIds() override { return cloudIds; }
    QList<CloudDownloadEntry> selectedCloudPictures() override { return {}; }
    QString currentFolder() override { return folder; }
    qint64 currentAlbumId() override { return albumId; }
    bool confirmDelete(int count, bool cloud) override
    {
        // The bool prints as 0 or 1: three cloud files give "confirmDelete:3:1", two local ones
        // "confirmDelete:2:0".
        steps << QString("confirmDelete:%1:%2").arg(count).arg(cloud);
        return confirm;
    }
    int confirmDialog(const QString &text) override
    {
        steps << "confirmDialog:" + text;
        // With confirm at its default the answer is 1, on which cloudDelete expects the album's
        // pictures to be removed.
        return confirm ? 1 : 2;
    }
    void deleteAlbum(qint64 album) override { steps << QString("deleteAlbum:%1").arg(album); }
    void showTip(const QString &text, bool) override { steps << "tip:" + text; }
    QString sourceName(const QString &) override { return QStringLiteral("other"); }
    void triggerSaveAs(bool single) override { steps << QString("saveAs:%1").arg(single); }
    void showWaitingTip(bool pasting, std::function<void()> cancelTip) override
    {
        // A flag beside the step, because tests need to know when the tip ends as well as that it
        // was shown.
        waiting = true;
        steps << QString("waiting:%1").arg(pasting ? "pasting" : "deleting");
        cancel = cancelTip;
    }
    // Adds no step, so an expected list that ends in "waiting:deleting" holds whether or not the
    // tip is already gone.
    void hideWaitingTip() override { waiting = false; }
    void reportRightClick(const QString &action, const QString &type,
                          const QString &button) override
    {
        events << action + "/" + type + "/" + button;
    }
    void reportCloudAlbum(const QString &type, const QString &action) override
    {
        events << "cloudalbum:" + type + "/" + action;
    }

    QStringList selection;
    QList<qint64> cloudIds;
    QString folder;
    qint64 albumId = -1;
    bool confirm = true;
    bool waiting = false;
    std::function<void()> cancel;
    QStringList steps;
    QStringList events;
};

// Notes the number of ids, not the ids themselves. The list has no lock, so a test that deletes
// through a worker reads it only after updateArea has arrived.
class RecordingCloud : public TopMenuCloud
{
public:
    bool remove(const QList<qint64> &ids, bool isFile) override
    {
        calls << QString("remove:%1:%2").arg(ids.size()).arg(isFile);
        return true;
    }
    QString albumRemovePhoto(qint64 album, const QList<qint64> &ids, bool deletePhoto) override
    {
        calls << QString("albumRemovePhoto:%1:%2:%3").arg(album).arg(ids.size()).arg(deletePhoto);
        return {};
    }
    QStringList calls;
};

// Opens no dialog: it returns the preset answer at once and keeps the folder each call was told to
// start in.
class AnsweringChooser : public FolderChooser
{
public:
    QString existingDirectory(QWidget *, const QString &, const QString &start) override
    {
        offered << start;
        return answer;
    }
    // Differs from the downloads folder so that a mix-up of the two shows. saveAs expects this
    // path as long as no folder has been chosen.
    QString desktopFolder() override { return QStringLiteral("/desktop"); }
    QString downloadsFolder() override { return QStringLiteral("/downloads"); }
    QString answer;
    QStringList offered;
};

// A trash slow enough that a close arrives while it works on a file; it notes whether a call is
// under way and when the first one has begun.
class SlowTrash : public platform::Trash
{
public:
    bool moveToTrash(const QString &) override
    {
        // Counted before the semaphore is released, so a test woken by begun finds the call
        // already included in active.
        ++active;
        begun.release();
        QThread::msleep(200);
        --active;
        return true;
    }
    // A counter, not a flag, because two workers can be inside moveToTrash together. It is atomic
    // since workers change it while the test's thread reads it.
    std::atomic<int> active { 0 };
    QSemaphore begun;
};

// Gives the path back so that a call can stand inside a selection list. The file is closed when
// the function returns, before the bar gets to work on it.
QString writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Sorted by name, so the result does not depend on the order in which the file system lists
// entries. "x(1).jpg" comes before "x.jpg" because the bracket sorts before the dot. Subfolders
// are left out.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestTopMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }
    void init()
    {
        // Replacing the pointer removes the previous directory with its files, so names such as
        // x.jpg are free again in each row.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(folder("A")));
        QVERIFY(QDir().mkpath(folder("B")));
        // Assigning a fresh object resets the fields, the stored cancel function included, while
        // the member stays at the same address.
        m_host = FakeHost();
        m_cloud.calls.clear();
        m_chooser = AnsweringChooser();
        // The clipboard belongs to the application and outlives a test. Files left on it would
        // enable Paste, which copyAndPasteThroughTheButtons expects to find disabled.
        QApplication::clipboard()->clear();
    }

    void cloudBarIgnoresAllButDelete_data()
    {
        QTest::addColumn<int>("id");
        for (int id = 0; id < 4; ++id)
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }
    void cloudBarIgnoresAllButDelete()
    {
        QFETCH(int, id);
        // One picture is selected, so an action that does nothing cannot be explained by an empty
        // selection.
        m_host.cloudIds = { 7 };
        auto bar = makeBar(true);
        bar->doAction(id, "shortcut");
        QVERIFY(m_host.events.isEmpty());
        QVERIFY(m_host.steps.isEmpty());
        // On a cloud bar button() returns null for this id, so a caller has to check the result
        // before using it.
        QVERIFY(!bar->button(0));
    }

    void saveAs_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("lastFolder");
        QTest::newRow("no selection") << 0 << "" << QStringList() << QStringList() << "/desktop";
        QTest::newRow("one picture") << 1 << "" << QStringList { "saveAs:1" }
                                     << QStringList { "shortcut/other/saveas" } << "/desktop";
        // The report is expected although nothing gets saved: it follows from the request with a
        // selection, not from the outcome. Only the row without a selection reports nothing.
        QTest::newRow("chooser cancelled")
            << 2 << "" << QStringList() << QStringList { "shortcut/other/saveas" } << "/desktop";
    }
    void saveAs()
    {
        QFETCH(int, selected);
        QFETCH(QString, answer);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, events);
        QFETCH(QString, lastFolder);
        for (int i = 0; i < selected; ++i)
            m_host.selection << writeFile(folder("B") + QString("/%1.jpg").arg(i));
        m_chooser.answer = answer;
        auto bar = makeBar(false);
        bar->doAction(PvMultiTopMenuWidget::SaveAsAction, "shortcut");
        QCOMPARE(m_host.steps, steps);
        QCOMPARE(m_host.events, events);
        QCOMPARE(bar->lastSaveFolder(), lastFolder);
        // A second round shows that cancelling does not move the starting point: with two pictures
        // the chooser is offered "/desktop" both times.
        bar->doAction(PvMultiTopMenuWidget::SaveAsAction, "shortcut");
        if (selected >= 2)
            QCOMPARE(m_chooser.offered, QStringList({ "/desktop", "/desktop" }));
    }

    void saveIntoTheChosenFolder()
    {
        m_host.selection
            = QStringList { writeFile(folder("B") + "/x.jpg"), writeFile(folder("B") + "/y.jpg") };
        // Takes the name x.jpg in the target beforehand. The incoming x.jpg must then land as
        // x(1).jpg while y.jpg keeps its name, which makes three files.
        writeFile(folder("A") + "/x.jpg", "kept");
        m_chooser.answer = folder("A");
        auto bar = makeBar(false);
        QSignalSpy reloads(bar.get(), &PvMultiTopMenuWidget::updateArea);
        m_host.folder = folder("A");
        bar->doAction(PvMultiTopMenuWidget::SaveAsAction, "click");
        // wait() counts only signals that arrive while it runs, so the reload has to come from the
        // event loop and not from inside doAction. The 5000 ms are an upper limit.
        QVERIFY(reloads.wait(5000));
        QCOMPARE(namesIn(folder("A")), QStringList({ "x(1).jpg", "x.jpg", "y.jpg" }));
        QCOMPARE(bar->lastSaveFolder(), folder("A"));
    }

    void cloudDelete_data()
    {
        QTest::addColumn<qint64>("album");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("deleteAlbumPic");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("events");
        // With no picture selected, Delete applies to the album itself: the host is handed album
        // 5, and the bar asks neither confirmDialog nor confirmDelete first.
        QTest::newRow("album, none selected")
            << qint64(5) << QList<qint64>() << false << QStringList { "deleteAlbum:5" }
            << QStringList() << QStringList { "click/other/delete" };
        // "albumRemovePhoto:5:2:1" reads as album 5, two pictures, and deletePhoto true as in this
        // row's setting. The album report comes before the general one.
        QTest::newRow("album, two selected")
            << qint64(5) << QList<qint64> { 1, 2 } << true
            << QStringList { "confirmDialog:Are you sure delete picture from album" }
            << QStringList { "albumRemovePhoto:5:2:1" }
            << QStringList { "cloudalbum:photo_list/remove", "click/other/delete" };
    }
    void cloudDelete()
    {
        QFETCH(qint64, album);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, deleteAlbumPic);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, events);
        m_host.albumId = album;
        m_host.cloudIds = ids;
        // Set in every row, true or false, because init() does not renew the settings and a value
        // would carry over from the row before.
        m_settings->setDeleteAlbumPic(deleteAlbumPic);
        auto bar = makeBar(true);
        bar->doAction(PvMultiTopMenuWidget::DeleteAction, "click");
        // Compared without waiting, so both album cases have to be complete when doAction returns.
        QCOMPARE(m_host.steps, steps);
        QCOMPARE(m_cloud.calls, calls);
        QCOMPARE(m_host.events, events);
    }

    void cloudDeleteOutsideAnAlbumRunsTheWorker()
    {
        // Id 0 does not count as an album here: the same action that calls albumRemovePhoto for
        // album 5 must go through confirmDelete and remove.
        m_host.albumId = 0;
        m_host.cloudIds = { 3, 4, 5 };
        auto bar = makeBar(true);
        QSignalSpy reloads(bar.get(), &PvMultiTopMenuWidget::updateArea);
        bar->doAction(PvMultiTopMenuWidget::DeleteAction, "shortcut");
        QVERIFY(reloads.wait(5000));
        QCOMPARE(m_cloud.calls, QStringList({ "remove:3:1" }));
        QCOMPARE(m_host.steps, QStringList({ "confirmDelete:3:1", "waiting:deleting" }));
    }

    void copyAndPasteThroughTheButtons()
    {
        m_host.selection = QStringList { writeFile(folder("B") + "/x.jpg", "picture") };
        m_host.folder = folder("A");
        auto bar = makeBar(false);
        // Showing the bar is itself reported, which is why "show/other/" heads the events expected
        // at the end.
        bar->show();
        QSignalSpy triggered(bar.get(), &PvMultiTopMenuWidget::triggered);
        QVERIFY(!bar->button(PvMultiTopMenuWidget::PasteAction)->isEnabled());
        QTest::mouseClick(bar->button(PvMultiTopMenuWidget::CopyAction), Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
        // Read through a second FileClipboard, so the files must have reached the application's
        // clipboard and not just the bar's own object.
        QCOMPARE(FileClipboard(*QApplication::clipboard()).files().files, m_host.selection);
        QVERIFY(bar->button(PvMultiTopMenuWidget::PasteAction)->isEnabled());

        QSignalSpy reloads(bar.get(), &PvMultiTopMenuWidget::updateArea);
        QTest::mouseClick(bar->button(PvMultiTopMenuWidget::PasteAction), Qt::LeftButton);
        QVERIFY(reloads.wait(5000));
        QCOMPARE(namesIn(folder("A")), QStringList({ "x.jpg" }));
        // The tip has to be gone by the time the wait for the reload returns; no further waiting
        // is done here.
        QVERIFY(!m_host.waiting);
        QCOMPARE(m_host.events,
                 QStringList({ "show/other/", "click/other/copy", "click/other/paste" }));
    }

    // Cut from B and pasted into A: the page of A or of B reloads, another page does not; the
    // waiting tip ends with the worker in every case.
    void pasteReloadsTheTouchedPages_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("A") << "A" << true;
        QTest::newRow("B") << "B" << true;
        QTest::newRow("C") << "C" << false;
    }
    void pasteReloadsTheTouchedPages()
    {
        QFETCH(QString, shown);
        QFETCH(bool, reloaded);
        QVERIFY(QDir().mkpath(folder("C")));
        // The false marks the files as cut, so a paste changes both folders: B loses x.jpg and A
        // gains it.
        FileClipboard(*QApplication::clipboard())
            .setFiles({ writeFile(folder("B") + "/x.jpg") }, false);
        m_host.folder = folder("A");
        auto bar = makeBar(false);
        QSignalSpy reloads(bar.get(), &PvMultiTopMenuWidget::updateArea);
        bar->doAction(PvMultiTopMenuWidget::PasteAction, "shortcut");
        // The page changes after the paste has started. The target stays A in all rows, whereas
        // the reload depends on the folder shown when the worker ends.
        m_host.folder = folder(shown);
        // Waits for the tip and not for updateArea, which never comes in row C. This works because
        // the tip is already up when doAction returns; otherwise the check would pass at once.
        QTRY_VERIFY(!m_host.waiting);
        QCOMPARE(reloads.count(), reloaded ? 1 : 0);
        QCOMPARE(namesIn(folder("A")), QStringList({ "x.jpg" }));
    }

    void deleteConfirmedGoesToTheTrash()
    {
        m_host.selection
            = QStringList { writeFile(folder("A") + "/x.jpg"), writeFile(folder("A") + "/y.jpg") };
        m_host.folder = folder("A");
        auto bar = makeBar(false);
        QSignalSpy reloads(bar.get(), &PvMultiTopMenuWidget::updateArea);
        bar->doAction(PvMultiTopMenuWidget::DeleteAction, "click");
        QVERIFY(reloads.wait(5000));
        QVERIFY(namesIn(folder("A")).isEmpty());
        QCOMPARE(m_host.steps, QStringList({ "confirmDelete:2:0", "waiting:deleting" }));
    }

    // The worker works with the bar's services, which go after the bar: by the time the bar is
    // gone, so is every worker it started, the one a newer action detached included.
    void closingWaitsForItsWorkers()
    {
        // Declared before the bar so that it is destroyed after it, as the workers call into it.
        SlowTrash trash;
        m_host.folder = folder("A");
        auto bar = std::make_unique<PvMultiTopMenuWidget>(
            TopMenuServices { m_host, m_cloud, trash, m_clipboard, m_chooser, *m_settings }, false);
        // Each delete has two files at 200 ms apiece, about 400 ms of work, so the second one
        // starts while the first worker is still busy.
        for (const char *name : { "x.jpg", "y.jpg" }) {
            m_host.selection = QStringList { writeFile(folder("A") + "/" + name),
                                             writeFile(folder("A") + "/2" + name) };
            bar->doAction(PvMultiTopMenuWidget::DeleteAction, "click");
            // A permit means that a moveToTrash call has begun, and since it lasts 200 ms the bar
            // is closed in the middle of the work.
            QVERIFY(trash.begun.tryAcquire(1, 5000));
        }
        bar.reset();
        // Read without any wait: a worker that outlived the bar would still be counted here.
        QCOMPARE(trash.active.load(), 0);
    }

    // Files that could not land are counted in the view's tip; the rest of the flow is as usual.
    void failedFilesAreTold_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("tip");
        QTest::newRow("paste") << int(PvMultiTopMenuWidget::PasteAction)
                               << "tip:2 file(s) could not be pasted";
        QTest::newRow("save as") << int(PvMultiTopMenuWidget::SaveAsAction)
                                 << "tip:2 file(s) could not be saved";
    }
    void failedFilesAreTold()
    {
        QFETCH(int, action);
        QFETCH(QString, tip);
        const QStringList files { writeFile(folder("B") + "/x.jpg"),
                                  writeFile(folder("B") + "/y.jpg") };
        FileClipboard(*QApplication::clipboard()).setFiles(files, true);
        // Clipboard and selection hold the same files, so one body serves both rows: paste takes
        // the clipboard and the host's folder, save as takes the selection and the chooser's
        // answer.
        m_host.selection = files;
        // The folder went away after it was chosen.
        m_host.folder = folder("gone");
        m_chooser.answer = folder("gone");
        auto bar = makeBar(false);
        bar->doAction(action, "click");
        // Looks for the tip alone, because the other steps around it are not what this test is
        // about.
        QTRY_VERIFY_WITH_TIMEOUT(m_host.steps.contains(tip), 5000);
        QCOMPARE(namesIn(folder("B")), QStringList({ "x.jpg", "y.jpg" }));
    }

    void refusedDeleteStartsNothing()
    {
        m_host.selection = QStringList { writeFile(folder("A") + "/x.jpg") };
        m_host.folder = folder("A");
        m_host.confirm = false;
        auto bar = makeBar(false);
        bar->doAction(PvMultiTopMenuWidget::DeleteAction, "click");
        QCOMPARE(namesIn(folder("A")), QStringList({ "x.jpg" }));
        // The missing "waiting:deleting" shows that no worker was started, since that step is
        // added before doAction returns.
        QCOMPARE(m_host.steps, QStringList({ "confirmDelete:1:0" }));
    }

    void deleteButtonReadsRemoveInsideAnAlbum()
    {
        // Set before the bar is made, so the label is right whether the bar asks for the album
        // when it is built or when it is shown.
        m_host.albumId = 9;
        auto bar = makeBar(true);
        bar->show();
        QCOMPARE(bar->button(PvMultiTopMenuWidget::DeleteAction)->text(), QString("Remove"));
    }

private:
    // Only forms the path and creates nothing, which lets a test name a folder that does not
    // exist. Valid once init() has made the directory.
    QString folder(const QString &name) const { return m_dir->filePath(name); }
    // The caller owns the bar and lets it go at the end of the test, before init() replaces the
    // directory and resets the fakes it works with.
    std::unique_ptr<PvMultiTopMenuWidget> makeBar(bool cloud)
    {
        return std::make_unique<PvMultiTopMenuWidget>(
            TopMenuServices { m_host, m_cloud, m_trash, m_clipboard, m_chooser, *m_settings },
            cloud);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    FakeHost m_host;
    RecordingCloud m_cloud;
    AnsweringChooser m_chooser;
    platform::FreedesktopTrash m_trash;
    // Needs a running QApplication when the test object is built; QTEST_MAIN creates the
    // application first.
    FileClipboard m_clipboard { *QApplication::clipboard() };
    // Has to stay above m_settings, whose initialiser takes it: members are built in the order of
    // declaration and destroyed in reverse.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings = std::make_unique<PSettings>(m_store);
};

QTEST_MAIN(TestTopMenu)
#include "tst_topmenu.moc"
