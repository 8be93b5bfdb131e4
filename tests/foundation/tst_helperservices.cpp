/*
 * Checks photo helpers that act through installed services: the cloud agreement gate, the question
 * about old backup records, the beginner guide and the album usage events, plus the pool task
 * KAsyncTask. initTestCase() installs one set of fakes for the whole run and init() resets them
 * before each row, so a test sets just what its row needs. It then calls the helper and reads back
 * what the fakes recorded, such as login requests, dialogs, backup moves and posted events. The
 * fakes are members reached by pointer, which is why cleanupTestCase() uninstalls them before the
 * test object goes away.
 */
#include "foundation/helpers/InstallPathContext.h"
#include "foundation/settings/AlbumPrompts.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/KAsyncTask.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PhotoBackupOldSetting.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/process/FileVersion.h"
#include "support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QAtomicInt>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <memory>

// albumEvents() expects this number after the slash in "framework". The path seams in
// initTestCase() return this executable, so the version embedded here is the one that is found.
PHOTO_EMBED_FILE_VERSION("12.1.0.17");

using namespace MultiHelper;
using platform::SettingsScope;

using Builder = void (*)();
// Makes the function pointer usable as a column of test data. The macro specialises a Qt template
// and therefore has to stand at global scope.
Q_DECLARE_METATYPE(Builder)

namespace {
const QString kUser = QStringLiteral("u-1001");

// One folder stored in the user's group is enough for old records to count as present.
void writeOldBackupRecord(const QString &userId)
{
    PhotoBackupOldSetting settings;
    settings.beginGroup(userId);
    settings.setValue(platform::SettingsStore::keyOfPath(QStringLiteral("/home/u/Pictures")), true);
}
} // namespace

class TestHelperServices : public QObject
{
    Q_OBJECT

private:
    // Declared before the settings object that is built on it, so it is destroyed after that
    // object.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    std::unique_ptr<InstallPathContext> m_paths;
    FakeShell m_shell;
    FakeMultiWindow m_window;
    FakePhotoView m_view;
    FakeDirListPane m_pane;
    FakeLoginState m_login;
    FakeCloudAgreement m_cloud;
    FakeAlbumDialogs m_dialogs;
    RecordingCollector m_collector;

    // The assignment deletes the old settings object, to which the shell still points, so the
    // shell is given the new one at once. Tests call this after writing to the store, so that
    // nothing held by the old object survives the change.
    void rebuildSettings()
    {
        m_settings = std::make_unique<PSettings>(m_store);
        m_shell.settingsObject = m_settings.get();
    }

private slots:
    void initTestCase()
    {
        platform::SettingsStore::setInstance(&m_store);
        m_paths = std::make_unique<InstallPathContext>(
            InstallPathSeams { [] { return QCoreApplication::applicationFilePath(); },
                               [] { return QCoreApplication::applicationFilePath(); } });
        InstallPathContext::install(m_paths.get());
        m_window.view = &m_view;
        m_shell.window = &m_window;
        HelperServices wired;
        wired.shell = &m_shell;
        wired.login = &m_login;
        wired.cloud = &m_cloud;
        wired.dialogs = &m_dialogs;
        wired.collector = &m_collector;
        HelperServices::install(wired);
    }
    void cleanupTestCase()
    {
        HelperServices::install(HelperServices());
        InstallPathContext::install(nullptr);
        platform::SettingsStore::setInstance(nullptr);
    }
    void init()
    {
        // albumEvents() finds these values again: DistSrc as plugin_version and Version as the
        // part of framework before the slash. sendInfoCollectAll is the consent without which
        // nothing is posted.
        m_store.setValue(SettingsScope::User, QStringLiteral("6.0/Common/DistSrc"),
                         QStringLiteral("00100.00201"));
        m_store.setValue(SettingsScope::User, QStringLiteral("6.0/Common/Version"),
                         QStringLiteral("12.1.0.9999"));
        m_store.setValue(SettingsScope::User,
                         QStringLiteral("6.0/plugins/photo/sendInfoCollectAll"), true);
        rebuildSettings();
        m_login.logined = false;
        m_login.user.clear();
        m_login.loginRequests.clear();
        // A new object drops the agreement state together with the recorded moves, which
        // oldBackupQuestion() expects to count from zero.
        m_cloud = FakeCloudAgreement();
        m_dialogs.agreementDialogs.clear();
        // Besides setting the default answer, this discards the previous test's lambda, which may
        // refer to a local variable that no longer exists.
        m_dialogs.agreementAnswer = [] { return 0; };
        m_dialogs.oldBackupParents.clear();
        m_dialogs.guides = 0;
        m_view.dialogOpen = false;
        m_view.registrations = 0;
        m_view.pane = &m_pane;
        m_window.source = QStringLiteral("desktop");
        m_shell.window = &m_window;
        m_collector.events.clear();
        // Records written by an earlier row of oldBackupQuestion() would otherwise still be found
        // in the rows that expect none.
        removeOldBackupSettings(kUser);
        PhotoLumigridSetting().remove(QStringLiteral("BeginnerGuideTipShow"));
    }

    // The rows follow the order of the checks. Without a login the result is false even for a
    // stored agreement, and a login is requested if askUser is set. With a login, a stored
    // agreement is enough. Failing that, the dialog opens if askUser is set and no other modal
    // dialog is open.
    void agreementGate_data()
    {
        QTest::addColumn<bool>("logined");
        QTest::addColumn<bool>("agreedBefore");
        QTest::addColumn<bool>("askUser");
        QTest::addColumn<bool>("otherDialogOpen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("agreesInDialog");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("logins");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("no login, asking starts one")
            << false << false << true << false << 1 << true << false << 1 << 0;
        QTest::newRow("no login, not asking")
            << false << true << false << false << 1 << true << false << 0 << 0;
        QTest::newRow("agreed before")
            << true << true << true << false << 0 << false << true << 0 << 0;
        QTest::newRow("agreed before, not asking")
            << true << true << false << false << 0 << false << true << 0 << 0;
        QTest::newRow("not agreed, not asking")
            << true << false << false << false << 1 << true << false << 0 << 0;
        QTest::newRow("another modal dialog open")
            << true << false << true << true << 1 << true << false << 0 << 0;
        QTest::newRow("accepted in the dialog")
            << true << false << true << false << 1 << true << true << 0 << 1;
        QTest::newRow("declined") << true << false << true << false << 0 << false << false << 0
                                  << 1;
        // Answer 2 fails although the agreement is stored by then, and in the next row answer 1
        // fails because it is not. Acceptance takes both the answer 1 and the stored state.
        QTest::newRow("closed otherwise")
            << true << false << true << false << 2 << true << false << 0 << 1;
        QTest::newRow("accepted but the agreement is still not stored")
            << true << false << true << false << 1 << false << false << 0 << 1;
    }
    void agreementGate()
    {
        QFETCH(bool, logined);
        QFETCH(bool, agreedBefore);
        QFETCH(bool, askUser);
        QFETCH(bool, otherDialogOpen);
        QFETCH(int, answer);
        QFETCH(bool, agreesInDialog);
        m_login.logined = logined;
        m_login.user = kUser;
        m_cloud.state = { QStringLiteral("v3"), agreedBefore };
        m_view.dialogOpen = otherDialogOpen;
        // Called while the fake dialog is open, this plays the user's part. It changes the stored
        // state before it returns the answer, so the gate finds the new state when it looks again.
        m_dialogs.agreementAnswer = [this, answer, agreesInDialog] {
            m_cloud.state.agreed = agreesInDialog;
            return answer;
        };
        QTEST(ensureCloudAgreement(askUser, false, QString()), "result");
        QTEST(int(m_login.loginRequests.size()), "logins");
        // An empty list would pass this loop unnoticed, so the number of requests is compared
        // first.
        for (int reason : qAsConst(m_login.loginRequests))
            QCOMPARE(reason, 0);
        QTEST(int(m_dialogs.agreementDialogs.size()), "dialogs");
    }

    void agreementDialogIsSetUpAndGone_data()
    {
        QTest::addColumn<bool>("forBackup");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("sourcesSet");
        QTest::newRow("backup with a source")
            << true << "autobackup" << QStringList { "autobackup" };
        // An empty source is left out altogether, so the expected list has no element rather than
        // one empty string.
        QTest::newRow("no source is not passed") << false << "" << QStringList();
    }
    void agreementDialogIsSetUpAndGone()
    {
        QFETCH(bool, forBackup);
        QFETCH(QString, source);
        m_login.logined = true;
        m_login.user = kUser;
        bool registeredWhileOpen = false;
        // The answer is asked for while the dialog is open, which makes this the moment to see it
        // registered with the view. After the call the view must hold no dialog, and the dialog
        // itself must be destroyed.
        m_dialogs.agreementAnswer = [this, &registeredWhileOpen] {
            registeredWhileOpen = !m_view.registeredDialog.isNull();
            return 0;
        };
        QVERIFY(!ensureCloudAgreement(true, forBackup, source));
        QCOMPARE(m_dialogs.agreementDialogs.size(), 1);
        const AgreementDialogRecord &dialog = m_dialogs.agreementDialogs.first();
        QCOMPARE(dialog.parent, m_window.widget());
        QCOMPARE(dialog.forBackup, forBackup);
        QTEST(dialog.sources, "sourcesSet");
        QVERIFY(registeredWhileOpen);
        QVERIFY(dialog.destroyed);
        QVERIFY(m_view.registeredDialog.isNull());
    }

    // Without a window the dialog gets no parent and is not registered with a view, but the
    // question is still asked and an acceptance counts.
    void agreementWithoutWindow()
    {
        m_login.logined = true;
        m_shell.window = nullptr;
        m_dialogs.agreementAnswer = [this] {
            m_cloud.state.agreed = true;
            return 1;
        };
        QVERIFY(ensureCloudAgreement(true, false, QString()));
        QCOMPARE(m_dialogs.agreementDialogs.first().parent, nullptr);
        QCOMPARE(m_view.registrations, 0);
    }

    // The result is true when nothing is left to ask: the id belongs to the logged-in user and no
    // old records exist. Once the dialog has been shown the result is false whatever the answer.
    // The choice is handed to the cloud service instead, answer 1 as a move with true and answer 2
    // with false; closing it otherwise hands over nothing.
    void oldBackupQuestion_data()
    {
        QTest::addColumn<bool>("logined");
        QTest::addColumn<QString>("loggedUser");
        QTest::addColumn<QString>("askedUser");
        QTest::addColumn<bool>("records");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("move");
        QTest::newRow("not logged in")
            << false << kUser << kUser << true << 1 << false << 0 << 0 << false;
        QTest::newRow("another user")
            << true << kUser << "u-2" << true << 1 << false << 0 << 0 << false;
        QTest::newRow("no old records")
            << true << kUser << kUser << false << 1 << true << 0 << 0 << false;
        // The ids are compared with each other, so an empty id that equals the logged-in one is
        // accepted like another match.
        QTest::newRow("empty id of the logged-in user")
            << true << ""
            << "" << false << 1 << true << 0 << 0 << false;
        QTest::newRow("move") << true << kUser << kUser << true << 1 << false << 1 << 1 << true;
        QTest::newRow("do not move")
            << true << kUser << kUser << true << 2 << false << 1 << 1 << false;
        QTest::newRow("closed otherwise")
            << true << kUser << kUser << true << 0 << false << 1 << 0 << false;
    }
    void oldBackupQuestion()
    {
        QFETCH(bool, logined);
        QFETCH(QString, loggedUser);
        QFETCH(QString, askedUser);
        QFETCH(bool, records);
        QFETCH(bool, move);
        m_login.logined = logined;
        m_login.user = loggedUser;
        QFETCH(int, answer);
        m_dialogs.oldBackupAnswer = answer;
        if (records)
            writeOldBackupRecord(kUser);
        QTEST(promptOldBackupPhotoMove(askedUser), "result");
        QTEST(int(m_dialogs.oldBackupParents.size()), "dialogs");
        for (QWidget *parent : qAsConst(m_dialogs.oldBackupParents))
            QCOMPARE(parent, m_window.widget());
        // The move column is checked only if a move was handed over; in rows that expect none its
        // value has no effect.
        QTEST(int(m_cloud.backupMoves.size()), "moves");
        if (!m_cloud.backupMoves.isEmpty())
            QCOMPARE(m_cloud.backupMoves.first(), qMakePair(askedUser, move));
    }

    void beginnerGuide_data()
    {
        QTest::addColumn<bool>("firstVisible");
        QTest::addColumn<bool>("secondAlive");
        QTest::addColumn<bool>("pane");
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true << true << true << false << true;
        QTest::newRow("shown before") << true << true << true << true << false;
        QTest::newRow("a hidden target") << false << true << true << false << false;
        QTest::newRow("a target gone") << true << false << true << false << false;
        QTest::newRow("no folder pane") << true << true << false << false << false;
    }
    void beginnerGuide()
    {
        QFETCH(bool, firstVisible);
        QFETCH(bool, secondAlive);
        QFETCH(bool, pane);
        QFETCH(bool, shownBefore);
        // A child widget is visible only while its parent is, so the window is shown before the
        // targets are judged.
        m_window.window.show();
        QWidget *first = new QWidget(&m_window.window);
        // Owned by a unique_ptr so that a row can destroy it before the call. The QPointer then
        // reads null, which is how the helper meets a target that has gone. A deleted child also
        // leaves its parent's list, so the parent does not delete it a second time.
        auto second = std::make_unique<QWidget>(&m_window.window);
        first->setVisible(firstVisible);
        second->show();
        QPointer<QWidget> secondTarget(second.get());
        if (!secondAlive)
            second.reset();
        if (!pane)
            m_view.pane = nullptr;
        // Written in both cases, since this stored flag alone separates the row "shown" from
        // "shown before".
        PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), shownBefore);

        showBeginnerGuideTip(first, secondTarget);

        QFETCH(bool, shown);
        QCOMPARE(m_dialogs.guides, shown ? 1 : 0);
        if (shown) {
            QVERIFY(m_dialogs.guide);
            QCOMPARE(m_dialogs.guideParent, m_window.widget());
        }
        delete first;
        m_window.window.hide();
    }

    void albumEvents_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("ownFields");
        // The explicit Builder turns the lambda into a plain function pointer, the declared type
        // of the column. This works because the lambdas capture nothing.
        QTest::newRow("action") << Builder([] { reportAlbumActionEvent("a", "t", "b"); })
                                << "pcview_album_action"
                                << QStringList { "action=a", "button=b", "type=t" };
        // The arguments do not follow the order of the listed fields: the third one, "v", is
        // posted as volume and the fourth, "m", as form.
        QTest::newRow("filter") << Builder([] { reportAlbumFilterEvent("a", "f", "v", "m"); })
                                << "pcview_album_filter"
                                << QStringList { "action=a", "folders=f", "form=m", "volume=v" };
        QTest::newRow("funclick") << Builder([] { reportAlbumFunClickEvent("t", "c"); })
                                  << "pcview_album_funclick" << QStringList { "click=c", "type=t" };
        QTest::newRow("cloudalbum")
            << Builder([] { reportAlbumCloudAlbumEvent("t", "a"); }) << "pcview_album_cloudalbum"
            << QStringList { "action=a", "type=t" };
        QTest::newRow("rightclick")
            << Builder([] { reportAlbumRightClickEvent("a", "t", "b"); })
            << "pcview_album_rightclick" << QStringList { "action=a", "button=b", "type=t" };
        QTest::newRow("add") << Builder([] { reportAlbumAddEvent("local", "click"); })
                             << "pcview_album_add" << QStringList { "action=click", "type=local" };
        QTest::newRow("empty values are posted empty")
            << Builder([] { reportAlbumAddEvent(QString(), QString()); }) << "pcview_album_add"
            << QStringList { "action=", "type=" };
    }
    void albumEvents()
    {
        QFETCH(Builder, builder);
        QFETCH(QStringList, ownFields);
        builder();
        QCOMPARE(m_collector.events.size(), 1);
        const PostedEvent &event = m_collector.events.first();
        QTEST(event.name, "name");
        // The complete lists are compared, so a missing field fails as well as an extra one.
        // Sorting places the common fields among the row's own, for the first row as action,
        // button, framework, plugin_version, src, type, which has to be the order in which the
        // posted fields are iterated.
        QStringList expected = ownFields;
        expected << "framework=12.1.0.9999/12.1.0.17"
                 << "plugin_version=00100.00201"
                 << "src=desktop";
        expected.sort();
        QStringList posted;
        for (auto field = event.fields.cbegin(); field != event.fields.cend(); ++field)
            posted << field.key() + QLatin1Char('=') + field.value();
        QCOMPARE(posted, expected);
    }

    void commonFieldsOverwriteTheCallers()
    {
        // With no window there is no source to report, and the resulting empty value still
        // replaces the caller's "mine". A field that is not a common one, here type, passes
        // through unchanged.
        m_shell.window = nullptr;
        std::map<std::wstring, std::wstring> fields { { L"src", L"mine" }, { L"type", L"t" } };
        fillCommonTelemetryFields(L"pcview_album_test", fields);
        QCOMPARE(m_collector.events.size(), 1);
        QCOMPARE(m_collector.events.first().fields.value("src"), QString());
        QCOMPARE(m_collector.events.first().fields.value("type"), QStringLiteral("t"));
        // A null and an empty QString compare equal, so the posted value alone cannot show that
        // the key was kept. at() would throw if src had been removed from the map.
        QVERIFY(fields.at(L"src").empty());
    }

    // Consent is absent in two ways: the stored flag is false, or the shell has no settings object
    // to ask. init() restores both for the next test.
    void nothingIsPostedWithoutConsent()
    {
        m_store.setValue(SettingsScope::User,
                         QStringLiteral("6.0/plugins/photo/sendInfoCollectAll"), false);
        rebuildSettings();
        reportAlbumAddEvent(QStringLiteral("local"), QStringLiteral("click"));
        QVERIFY(m_collector.events.isEmpty());
        m_shell.settingsObject = nullptr;
        reportAlbumAddEvent(QStringLiteral("local"), QStringLiteral("click"));
        QVERIFY(m_collector.events.isEmpty());
    }

    void asyncTaskRunsOnThePool()
    {
        QSemaphore done;
        QAtomicPointer<QThread> ranOn;
        // The work refers to both locals, so the test waits for the pool to finish before they go
        // out of scope.
        auto *task = new KAsyncTask([&] {
            ranOn.storeRelease(QThread::currentThread());
            done.release();
        });
        // Checked before the start, because the pool deletes the task once it has run and the
        // pointer must not be used after that.
        QVERIFY(task->autoDelete());
        QThreadPool::globalInstance()->start(task, 0);
        // The time limit makes a task that does not run fail the test instead of blocking it.
        QVERIFY(done.tryAcquire(1, 5000));
        QVERIFY(ranOn.loadAcquire() != QThread::currentThread());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));

        // Without work the task runs and the pool still deletes it.
        QThreadPool::globalInstance()->start(new KAsyncTask(std::function<void()>()), 0);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    }

    void asyncTaskReleasesItsWork()
    {
        auto guard = std::make_shared<int>(1);
        std::weak_ptr<int> watch = guard;
        QThreadPool::globalInstance()->start(new KAsyncTask([guard] {}), 0);
        // From here the copy captured by the work is the last one that can keep the value alive,
        // so the weak pointer expires only if the task and its work are both destroyed.
        guard.reset();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QVERIFY(watch.expired());
    }
};

// The window and the guide targets are widgets, so the tests need the application object that this
// macro creates before it runs them.
QTEST_MAIN(TestHelperServices)
#include "tst_helperservices.moc"
