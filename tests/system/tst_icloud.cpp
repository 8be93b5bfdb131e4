/*
 * Tests ICloudMgr against a real sync root file, real settings and small shell scripts that play
 * the package query. Each test first puts the outside state in place (a registered folder, a
 * stored answer or a query program) and then asks the static lookups or a fresh manager. The
 * asynchronous calls answer through signals, so a spy is attached before the call and the test
 * waits on it. Settings and sync root file are shared by the tests and reset between them.
 */
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/instance/CurrentUserSid.h"
#include "system/icloud/ICloudMgr.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An upper limit only: the spy's wait returns as soon as the signal arrives.
constexpr int kWaitMs = 30000;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The file closes when the function returns, so a script is complete before anything runs it.
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// Registers folder as the Photos sync root of the user with that SID, as the sync client does.
void registerSyncRoot(const QString &sid, const QString &folder)
{
    // The settings object writes its file when it is destroyed at the end of this function, so a
    // lookup made afterwards finds the entry.
    QSettings roots(ICloudMgr::syncRootFile(), QSettings::IniFormat);
    roots.setValue("iCloudPhotos!" + sid + "!Personal/UserSyncRoots/" + sid, folder);
}

} // namespace

class TestICloud : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, so files made by one test are still there in the next.
    QTemporaryDir m_folder;

    // A query program of this test that prints output.
    void setQuery(const QByteArray &output)
    {
        const QString script = m_folder.filePath("query.sh");
        // The output becomes the format string of the shell's printf, which turns a backslash and
        // n into a line break. A percent sign or single quote in it would change or break the
        // script.
        QVERIFY(writeFile(script, "#!/bin/sh\nprintf '" + output + "'\n"));
        QVERIFY(
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        MultiHelper::PhotoLumigridSetting settings;
        settings.setValue("icloud_query_program", script);
        // Arguments left from an earlier setting would otherwise go along with the new script.
        settings.remove("icloud_query_arguments");
    }

private slots:
    // Qt Test runs this before each test function and also before each data row.
    void init()
    {
        QFile::remove(ICloudMgr::syncRootFile());
        MultiHelper::PhotoLumigridSetting().remove("");
    }

    void queryOutputTellsWhetherInstalled_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("installed");
        QTest::newRow("name line")
            << QByteArray("Name   :   AppleInc.iCloud\\r\\nVersion : 1") << true;
        QTest::newRow("blank lines around")
            << QByteArray("\\n\\nName : AppleInc.iCloud\\n") << true;
        // The name itself matches here; the second colon alone makes the line fail.
        QTest::newRow("two colons") << QByteArray("Name : AppleInc.iCloud : x") << false;
        QTest::newRow("other package") << QByteArray("Name : AppleInc.iTunes") << false;
        QTest::newRow("letter case") << QByteArray("name : AppleInc.iCloud") << false;
        QTest::newRow("nothing") << QByteArray("") << false;
    }
    void queryOutputTellsWhetherInstalled()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, installed);
        setQuery(output);
        QCOMPARE(ICloudMgr::isICloudAppInstalled(), installed);
    }

    void queryRunsOnlyAnAbsoluteTrustedProgram()
    {
        QVERIFY(!ICloudMgr::isICloudAppInstalled());
        MultiHelper::PhotoLumigridSetting settings;
        settings.setValue("icloud_query_program", "sh");
        // These arguments print a matching line, so the refusal of "sh" comes from the program
        // path. With "/bin/sh" the same arguments give true.
        settings.setValue("icloud_query_arguments",
                          QStringList { "-c", "echo 'Name : AppleInc.iCloud'" });
        QVERIFY(!ICloudMgr::isICloudAppInstalled());
        settings.setValue("icloud_query_program", "/bin/sh");
        QVERIFY(ICloudMgr::isICloudAppInstalled());

        const QString shared = m_folder.filePath("shared.sh");
        QVERIFY(writeFile(shared, "#!/bin/sh\necho 'Name : AppleInc.iCloud'\n"));
        // Apart from the write permission for others, this script is set up like the one setQuery
        // makes, and it prints a matching name; that permission alone turns the answer to false.
        QVERIFY(QFile::setPermissions(
            shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther));
        settings.setValue("icloud_query_program", shared);
        settings.remove("icloud_query_arguments");
        QVERIFY(!ICloudMgr::isICloudAppInstalled());
    }

    void photosFolderOfTheCurrentUserOnly()
    {
        const QString sid = platform::currentUserSidString();
        QVERIFY(sid.startsWith("S-1-22-1-"));
        QCOMPARE(ICloudMgr::findICloudPhotosFolder(), QString());
        // The other SID begins with the whole current one, for example one ending in 1000 against
        // one ending in 10000, so a lookup by prefix would return the wrong folder.
        registerSyncRoot(sid + "0", m_folder.filePath("someone else"));
        QCOMPARE(ICloudMgr::findICloudPhotosFolder(), QString());
        registerSyncRoot(sid, m_folder.filePath("Photos"));
        QCOMPARE(ICloudMgr::findICloudPhotosFolder(), m_folder.filePath("Photos"));
    }

    void storedAnswerAndFolderMakeTheSource()
    {
        const QString photos = m_folder.filePath("Photos");
        QVERIFY(QDir().mkpath(photos));
        registerSyncRoot(platform::currentUserSidString(), photos);
        // No detection is started in this test, so the answer has to come from this stored value
        // and the registered folder.
        MultiHelper::PhotoLumigridSetting().setValue("icloud_install", true);
        ICloudMgr manager;
        QVERIFY(manager.isPhotosFolderAvailable());
        QCOMPARE(manager.iCloudPhotosFolder(), photos);
        // The same manager changes its answer once the folder is gone, so the folder's existence
        // is looked at again on each question.
        QVERIFY(QDir(photos).removeRecursively());
        QVERIFY(!manager.isPhotosFolderAvailable());
        QCOMPARE(manager.iCloudPhotosFolder(), QString());
    }

    void detectionStoresAndSignalsOnlyDifferences()
    {
        const QString photos = m_folder.filePath("Photos");
        QVERIFY(QDir().mkpath(photos));
        registerSyncRoot(platform::currentUserSidString(), photos);
        setQuery("Name : AppleInc.iCloud");
        ICloudMgr manager;
        // The folder exists and is registered, but without a stored install answer that is not
        // enough.
        QVERIFY(!manager.isPhotosFolderAvailable());
        QSignalSpy changed(&manager, &ICloudMgr::changed);
        manager.startDetect();
        // The second start must add no second signal: the count is still 1 further down.
        manager.startDetect();
        QVERIFY(changed.wait(kWaitMs));
        QVERIFY(manager.isPhotosFolderAvailable());
        QCOMPARE(MultiHelper::PhotoLumigridSetting().value("icloud_install").toBool(), true);
        // Repeats the result already held, so no signal follows; the next call differs in the
        // install flag alone and does signal.
        manager.onDetectFinished(true, photos);
        QCOMPARE(changed.size(), 1);
        manager.onDetectFinished(false, photos);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(MultiHelper::PhotoLumigridSetting().value("icloud_install").toBool(), false);
        // One detection per process: a later start does nothing.
        QTest::qWait(200);
        QCOMPARE(changed.size(), 2);
    }

    void openedFilesAreReportedUnderTheTaskId()
    {
        const QString local = m_folder.filePath("local.png");
        QVERIFY(writeFile(local, "content"));
        const QString placeholder = m_folder.filePath("placeholder.png");
        QFile sparse(placeholder);
        // Resizing gives the file a length of 65536 without writing any content, which is how it
        // differs from local.png.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(65536));
        sparse.close();
        const QString missing = m_folder.filePath("missing.png");
        ICloudMgr manager;
        QSignalSpy answers(&manager, &ICloudMgr::fileDownloaded);
        const QString taskId
            = manager.checkFilesDownloadedAsync({ local, placeholder, missing }, nullptr, "unused");
        QCOMPARE(taskId.size(), 32);
        QVERIFY(answers.wait(kWaitMs));
        QCOMPARE(answers.first().at(0).toString(), taskId);
        QCOMPARE(answers.first().at(1).toStringList(), QStringList { local });
        // The placeholder and the missing file share the second list, in the order they were asked
        // for.
        QCOMPARE(answers.first().at(2).toStringList(), (QStringList { placeholder, missing }));
    }
};

QTEST_GUILESS_MAIN(TestICloud)

#include "tst_icloud.moc"
