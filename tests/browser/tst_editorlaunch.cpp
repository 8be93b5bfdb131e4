// The picture editor's start: the staged editor host, run for real through the verified start
// from an install tree of the test's own, records the line it was given. The editor plug-in's
// supported actions are read once per process, which is why these cases have an executable of
// their own.
#include "browser/view/PictureEditorLaunch.h"
#include "foundation/helpers/InstallPaths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/suite/DpiScale.h"
#include "tests/browser/support/DropWorld.h"
#include "tests/browser/support/EditorHostTree.h"

using namespace dropworld;

namespace {

// A file that cannot be opened is left out silently; the case that reads it then fails on its own
// comparison.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

} // namespace

class TestEditorLaunch : public QObject
{
    Q_OBJECT

private:
    // A blank in the install root's name: the library argument must still arrive whole.
    EditorHostTree m_tree { QStringLiteral(PHOTO_STAGE_DIR "/corebin") };
    // The records have a folder of their own, apart from the install tree, and it goes away with
    // the test object.
    QTemporaryDir m_records;
    QString m_record;

    QString photoFolder() const { return m_tree.photoFolder(); }

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        QVERIFY(m_tree.isValid());
        // The install root is set before the paths are asked for; the two checks below make sure
        // that both the host and the plug-in folder resolve into the test's tree and not into an
        // installed one.
        platform::SettingsStore::instance().setValue(
            platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"), m_tree.root());
        QCOMPARE(editorHostPath(), m_tree.root() + "/corebin/editorhost");
        QCOMPARE(getPluginPath("photo"), photoFolder());
    }

    void init()
    {
        // The name joins function and row, as in "editorArguments-dark skin.json", so a case
        // cannot pass on the record of an earlier one. Without a row the part after the dash is
        // empty.
        m_record = m_records.filePath(QStringLiteral("%1-%2.json")
                                          .arg(QTest::currentTestFunction())
                                          .arg(QTest::currentDataTag()));
        // The variable is set in the test's own environment, which the started host inherits.
        qputenv("PHOTO_PEER_RECORD", QFile::encodeName(m_record));
    }

    void cleanupTestCase() { qunsetenv("PHOTO_PEER_RECORD"); }

    void supportedActions_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("listed") << QByteArray(R"({"supportedActions": ["aiedit", "erase"]})")
                                << QStringList { "aiedit", "erase" };
        // Empty content means that the file is not written at all, not that an empty one is read.
        QTest::newRow("no file") << QByteArray() << QStringList();
        // The closing bracket and brace are missing, so nothing is taken from it, not even the
        // action that can be read.
        QTest::newRow("malformed")
            << QByteArray(R"({"supportedActions": ["aiedit")") << QStringList();
        // The key is there but holds a string where a list is needed.
        QTest::newRow("no list") << QByteArray(R"({"supportedActions": "aiedit"})")
                                 << QStringList();
    }

    void supportedActions()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, actions);
        QTemporaryDir folder;
        if (!content.isEmpty())
            writeText(folder.filePath("supported_actions.json"), content);
        // The actions come back as a set without a dependable order, so they are sorted before the
        // comparison.
        QStringList read = PictureEditorLaunch::loadSupportedEditActions(folder.path()).values();
        read.sort();
        QCOMPARE(read, actions);
    }

    // An empty folder is the editor plug-in's own.
    void supportedActionsOfTheEditorPlugin()
    {
        QStringList read = PictureEditorLaunch::loadSupportedEditActions(QString()).values();
        read.sort();
        QCOMPARE(read, QStringList({ "adjust_crop", "aiedit" }));
    }

    // Without "aiedit" the editor opens on cropping; without settings no skin is named.
    void actionWithoutAiEdit()
    {
        const QStringList arguments
            = PictureEditorLaunch::arguments("/p/a.jpg", "album_func", { "adjust_crop" }, nullptr);
        // The six arguments ahead of the action are skipped. Two remain, the action and the
        // picture, with no skin argument between them since the settings are null.
        QCOMPARE(arguments.mid(6), QStringList({ "-action=adjust_crop", "/p/a.jpg" }));
    }

    void editorArguments_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("skinArgument");
        QTest::newRow("light skin") << "white"
                                    << "a.jpg"
                                    << "-skin=white";
        // The skin's name is not passed on as it stands: "phantom" arrives as "dark", while
        // "white" stays "white".
        QTest::newRow("dark skin") << "phantom"
                                   << "a.jpg"
                                   << "-skin=dark";
        // Quotes, blanks and a backslash would be split or altered if the arguments were joined
        // into one line and parsed again.
        QTest::newRow("quotes, blanks, backslash") << "white"
                                                   << R"(a "b" c\.jpg)"
                                                   << "-skin=white";
        // The picture is passed with its full path, so the leading dash of its name does not stand
        // at the start of the argument.
        QTest::newRow("leading dash and blank") << "white"
                                                << "-x y.jpg"
                                                << "-skin=white";
    }

    void editorArguments()
    {
        QFETCH(QString, skin);
        QFETCH(QString, name);
        QFETCH(QString, skinArgument);
        DropWorld world;
        world.settings.setSkin(skin);
        const QString picture = world.makeFolder("my pictures", { name }) + "/" + name;
        QVERIFY(QFileInfo(picture).isFile());

        world.view->openEditor(picture, QStringLiteral("album_rightclick"));

        // The host has to receive nine separate arguments. The library path has a blank from the
        // install root and the picture path one from "my pictures", and both must arrive in one
        // piece.
        QCOMPARE(EditorHostTree::recordedArguments(m_record),
                 QStringList({ "Run", photoFolder() + "/libphoto.so", "/photo", "/edit",
                               "-src=album_rightclick", "-defaultmainpage=2", "-action=aiedit",
                               skinArgument, picture }));
    }

    // "Crop" on one selected picture starts the editor on it.
    void cropOnOnePictureStartsTheEditor()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        const QString folder = world.makeFolder("pictures", { "a.jpg", "b.jpg" });
        QVERIFY(world.showFolder(folder));
        const QString picture = QDir(folder).filePath("b.jpg");
        QVERIFY(world.grid()->selectPath(picture, true));

        world.view->openWithTool(QStringLiteral("Crop"), QStringLiteral("album_func"));

        const QStringList arguments = EditorHostTree::recordedArguments(m_record);
        // value() gives an empty string if the record is too short, so a failed start shows as a
        // failed comparison instead of an access out of range.
        QCOMPARE(arguments.value(4), QStringLiteral("-src=album_func"));
        QCOMPARE(arguments.value(arguments.size() - 1), picture);
        // Cropping belongs to the editor, so no outside tool may be started for it.
        QVERIFY(world.tools.starts.isEmpty());
    }

    // "edit" on a cloud picture: once the cloud client brought it to the disk the editor starts
    // on the local copy.
    void editOnACloudPictureStartsTheEditorOnItsCopy()
    {
        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QCOMPARE(showAndSelectCloud(world, 2, 1).size(), 1);
        // The call id is fixed beforehand so that the answer below can be matched to the request
        // that the view is about to make.
        world.cloud.callId = QStringLiteral("c1");

        world.view->openWithTool(QStringLiteral("edit"), QStringLiteral("album_rightclick"));
        QCOMPARE(world.cloud.landRequests.size(), 1);
        // The copy is put on the disk before the answer names it, as the editor is started on a
        // real file.
        const QString copy = world.makeFolder("land", { "11.jpg" }) + "/11.jpg";
        answerLanding(world, "c1", true, "u1", { landed(11, copy, 1) });

        const QStringList arguments = EditorHostTree::recordedArguments(m_record);
        QCOMPARE(arguments.value(4), QStringLiteral("-src=album_rightclick"));
        // The editor gets the path from the answer, that of the landed copy.
        QCOMPARE(arguments.value(arguments.size() - 1), copy);
        QVERIFY(world.tools.starts.isEmpty());
    }
};

QTEST_MAIN(TestEditorLaunch)
#include "tst_editorlaunch.moc"
