/*
 * Runs the real host program with awkward arguments and checks what arrives on the library's side.
 * The host is copied into a temporary tree with a probe library in the place of the real one; the
 * probe writes the options and files it got as JSON, and the test compares them with what it
 * passed. The last case calls the host's path and command line functions directly.
 */
#include "host/HostCommandLine.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The host's arguments reach the library's option table and file list unchanged.
class HostArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void argumentsArriveUnchanged_data();
    void argumentsArriveUnchanged();
    void libraryLiesInTheProgramsTree();

private:
    QTemporaryDir m_tree;
    QString m_host;
};

void HostArgumentsTest::initTestCase()
{
    // A copy of the host in a tree of its own, with the probe as its library.
    QVERIFY(m_tree.isValid());
    QVERIFY(QDir(m_tree.path()).mkpath("corebin"));
    QVERIFY(QDir(m_tree.path()).mkpath("lib"));
    // corebin and lib have to be siblings, since the host looks for its library relative to its
    // own path.
    m_host = m_tree.filePath("corebin/photolumigrid");
    QVERIFY(QFile::copy(PHOTO_PROGRAM, m_host));
    QVERIFY(QFile::setPermissions(m_host, QFile::ReadOwner | QFile::ExeOwner));
    // The probe takes the name the host loads, so the host itself runs unchanged.
    QVERIFY(QFile::copy(PHOTO_PROBE_LIBRARY, m_tree.filePath("lib/libphotolumigrid.so")));
}

void HostArgumentsTest::argumentsArriveUnchanged_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("fileNames");
    QTest::newRow("plain") << QStringList { "-tab=cloud" } << QStringList { "a.jpg" };
    QTest::newRow("blanks") << QStringList { "-src=right click" }
                            << QStringList { "a b.jpg", "two  blanks.png" };
    QTest::newRow("quotes") << QStringList { "-q=say \"hi\"" }
                            << QStringList { "q\"uote.jpg", "\"both\".jpg" };
    // Backslashes at the end of an argument or right before a quote are where quoting goes wrong
    // most easily, as they could swallow the quote that follows.
    QTest::newRow("backslash runs")
        << QStringList { "-b=c:\\dir\\\\", "-e=" }
        << QStringList { "back\\\\slash.jpg", "end\\\\", "quote after\\\\\"x.jpg" };
    QTest::newRow("tab and empty value") << QStringList { "-t=a\tb", "-k=" } << QStringList {};
}

void HostArgumentsTest::argumentsArriveUnchanged()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, fileNames);
    QTemporaryDir pictures;
    QStringList arguments = options;
    QStringList files;
    for (const QString &name : fileNames) {
        const QString path = pictures.filePath(name);
        QFile file(path);
        // Opening for writing creates the file, empty; it has to exist because the library drops
        // names that lead nowhere.
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        files << path;
    }
    arguments << files;
    // An argument that names nothing is dropped by the library, not by the host.
    arguments << pictures.filePath("missing file.jpg");

    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString out = pictures.filePath("probe.json");
    // Tells the probe where to write; the folder is new for each row, so no result of an earlier
    // row can be read by mistake.
    environment.insert("PHOTO_PROBE_OUT", out);
    host.setProcessEnvironment(environment);
    host.start(m_host, arguments);
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), 7);

    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(result.readAll()).object();
    QJsonObject expectedOptions;
    for (const QString &option : options) {
        const int equals = option.indexOf('=');
        // Splits at the first equals sign and drops the dash: "-src=right click" gives "src" and
        // "right click", and "-k=" gives "k" with an empty value.
        expectedOptions.insert(option.mid(1, equals - 1), option.mid(equals + 1));
    }
    QCOMPARE(json.value("options").toObject(), expectedOptions);
    // Compares order as well as content, and the missing file must not be in the list.
    QCOMPARE(json.value("files").toArray().toVariantList(), QVariant(files).toList());
}

void HostArgumentsTest::libraryLiesInTheProgramsTree()
{
    // One folder up from the program's own, then into lib.
    QCOMPARE(libraryPathFor("/opt/pl/corebin/photolumigrid"),
             QStringLiteral("/opt/pl/lib/libphotolumigrid.so"));
    // The program's path leads the command line, so a first argument that starts with "/"
    // is never taken for the program.
    QCOMPARE(hostCommandLine("/opt/p l/photolumigrid", { "/a.jpg" }),
             QStringLiteral("\"/opt/p l/photolumigrid\" /a.jpg"));
}

QTEST_GUILESS_MAIN(HostArgumentsTest)
#include "tst_hostarguments.moc"
