// The extension list and settings that "set as default" writes, and the start of the staged
// association tool, which then makes the program the default in the test's own XDG folders.
#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/LaunchContext.h"
#include "foundation/settings/PluginSettings.h"
#include "platform/process/ProcessStarter.h"
#include "platform/settings/SettingsStore.h"
#include "system/association/FileAssociation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;
const QString kType = QStringLiteral("initiative_dropdown_option");
// These are the setting names; the extension is the same text in lower case behind a dot, so "PSD"
// stands for ".psd".
const QStringList kOptInKeys { "PSD", "PSB", "XMIND", "SVG", "SVGZ", "AI", "QOI" };

// The record is written by another process, so its file is polled for. On a timeout or an
// unreadable file the result is an empty object, which makes the caller's comparisons fail.
QJsonObject waitForRecord(const QString &path)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, kWaitMs))
        return QJsonObject();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList argumentsOf(const QJsonObject &record)
{
    QStringList arguments;
    for (const QJsonValue &value : record.value(QStringLiteral("argv")).toArray())
        arguments << value.toString();
    // The first entry is the program itself; dropping it leaves the arguments proper.
    return arguments.mid(1);
}

// A file that does not exist yet reads as empty, which lets callers poll for text the tool has
// still to write.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts nothing; the first starts fail as a start that could not create the process would.
class FailingStarter : public platform::ProcessStarter
{
public:
    explicit FailingStarter(int failures)
        : m_failures(failures)
    {
    }
    bool startDetached(const platform::ProcessStart &start, qint64 *) override
    {
        starts << start;
        // Counts down on each call: with 1 failure the first call returns false and the second
        // true; with 2 both return false. With 0 every start succeeds.
        return m_failures-- <= 0;
    }
    QList<platform::ProcessStart> starts;

private:
    int m_failures;
};

// The process's launch library over a starter of the test's.
class ScopedStarter
{
public:
    // The context keeps a pointer to the starter, so the starter must be declared first and
    // outlive this object.
    explicit ScopedStarter(platform::ProcessStarter &starter)
        : m_context({ &starter, nullptr, QCoreApplication::applicationFilePath() })
    {
        corvolite::LaunchContext::install(&m_context);
    }
    // Takes the context out of the process-wide place before the member it points to is destroyed.
    ~ScopedStarter() { corvolite::LaunchContext::install(nullptr); }

private:
    corvolite::LaunchContext m_context;
};

} // namespace

class TestFileAssociation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listWithoutOptIns();
    void optInValues_data();
    void optInValues();
    void settingsRecordTheRequest();
    void toolGetsTheListAndAssociates();
    void toolFailingVerificationNeverRuns();
    void failedStartIsTriedOnce();

private:
    // Reads the setting anew on each call, so it shows what the latest request wrote.
    QString needAsso() const { return m_settings.value(QStringLiteral("NeedAsso")).toString(); }

    PluginSettings m_settings;
    QTemporaryDir m_records;
    // An empty install root: the list can be written while no tool is there to start.
    QTemporaryDir m_noTool;
    QString m_record;
};

void TestFileAssociation::initTestCase()
{
    // The tool writes into this folder, so the suite stops here unless it points to the test's own
    // place.
    QVERIFY(qEnvironmentVariable("XDG_DATA_HOME").contains("photo-test"));
    // The launch checks place the staged tool by the suite's install root.
    platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                 QStringLiteral("6.0/Common/InstallRoot"),
                                                 QStringLiteral(PHOTO_STAGE_DIR));
    QCOMPARE(zevaziInstallRoot(), QStringLiteral(PHOTO_STAGE_DIR));
}

void TestFileAssociation::init()
{
    // Switches off what an earlier case or table row turned on. A key that was not set before
    // stays absent, so the default for a missing key is tested as well.
    for (const QString &key : kOptInKeys) {
        if (m_settings.contains(key))
            m_settings.setValue(key, false);
    }
    // One file per test function, so a late record of one case is not taken for another's. The
    // tool inherits the variable from this process.
    m_record = m_records.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
    qputenv("PHOTO_PEER_RECORD", QFile::encodeName(m_record));
}

void TestFileAssociation::cleanupTestCase()
{
    qunsetenv("PHOTO_PEER_RECORD");
}

void TestFileAssociation::listWithoutOptIns()
{
    // No tool below this root: the list is written all the same.
    QVERIFY(!FileAssociation(m_settings, m_noTool.path()).applyFileAssociation(kType));
    const QStringList entries = needAsso().split(QLatin1Char('|'));
    QVERIFY(needAsso().endsWith(QLatin1Char('|')));
    // Each extension is followed by a bar, so splitting leaves an empty last piece: 40 pieces mean
    // 39 extensions, and the last real one sits at size minus 2.
    QCOMPARE(entries.size() - 1, 39);
    QCOMPARE(entries.first(), QStringLiteral(".arw"));
    QCOMPARE(entries.value(entries.size() - 2), QStringLiteral(".xpm"));
    for (const QString &optIn :
         QStringList { ".ai", ".psb", ".psd", ".qoi", ".svg", ".svgz", ".xmind" })
        QVERIFY2(!entries.contains(optIn), qPrintable(optIn));
    QVERIFY(needAsso().contains(QStringLiteral("|.jfif|.jpe|.jpeg|.jpg|")));
}

// An empty third column means the extension must be left out. Otherwise it names both neighbours,
// which checks the position in the list as well as the presence.
void TestFileAssociation::optInValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("neighbourhood"); // where the extension stands when it is in
    const QString psd = QStringLiteral("|.ppm|.psd|.raf|");
    QTest::newRow("true") << "PSD" << QVariant(true) << psd;
    QTest::newRow("false") << "PSD" << QVariant(false) << QString();
    QTest::newRow("zero") << "PSD" << QVariant(0) << QString();
    QTest::newRow("empty text") << "PSD" << QVariant(QStringLiteral("")) << QString();
    QTest::newRow("other text") << "PSD" << QVariant(QStringLiteral("yes")) << psd;
    QTest::newRow("non-zero number") << "PSD" << QVariant(1) << psd;
    // Here .svgz follows .rw2 directly, so switching on the longer key must not bring in .svg.
    QTest::newRow("longer key") << "SVGZ" << QVariant(true) << "|.rw2|.svgz|.tbi|";
    QTest::newRow("first of the table") << "AI" << QVariant(true) << "|.ai|.arw|";
}

void TestFileAssociation::optInValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, neighbourhood);
    const bool in = !neighbourhood.isEmpty();
    m_settings.setValue(key, value);
    FileAssociation association(m_settings, m_noTool.path());
    // Asked before the list is written, so the answer depends on the setting alone.
    QCOMPARE(association.isExtensionExcluded(QLatin1Char('.') + key.toLower()), !in);
    association.applyFileAssociation(kType);
    // The bar put in front lets the first extension be matched with a bar on both sides, as
    // "|.ai|" needs.
    const QString list = QLatin1Char('|') + needAsso();
    if (in)
        QVERIFY2(list.contains(neighbourhood), qPrintable(list));
    else
        QVERIFY2(!list.contains(QStringLiteral("|.psd|")), qPrintable(list));
    // The added bar is taken off again: 39 extensions give 39 bars of their own, and one opt-in
    // makes it 40.
    QCOMPARE(list.count(QLatin1Char('|')) - 1, in ? 40 : 39);
}

// A value left from before is emptied and its key kept. The request is recorded even though this
// root has no tool to carry it out.
void TestFileAssociation::settingsRecordTheRequest()
{
    m_settings.setValue(QStringLiteral("Asso"), QStringLiteral("left over"));
    FileAssociation(m_settings, m_noTool.path()).applyFileAssociation(kType);
    QVERIFY(m_settings.contains(QStringLiteral("Asso")));
    QCOMPARE(m_settings.value(QStringLiteral("Asso")).toString(), QString());
    QCOMPARE(m_settings.groupValue(QStringLiteral("asso"), QStringLiteral("assoType")).toString(),
             kType);
    QVERIFY(!needAsso().isEmpty());
}

// The real tool, verified in the staging tree: it records its start and then makes the
// program the user's default for the list's types in the test's XDG folders.
void TestFileAssociation::toolGetsTheListAndAssociates()
{
    FileAssociation association(m_settings, QStringLiteral(PHOTO_STAGE_DIR));
    QVERIFY(association.applyFileAssociation(kType));
    // The record proves the start and its arguments; the association itself comes later and is
    // waited for separately.
    const QJsonObject record = waitForRecord(m_record);
    QCOMPARE(argumentsOf(record), QStringList({ "-assopic", "-type=" + kType, needAsso() }));
    QCOMPARE(record.value(QStringLiteral("cwd")).toString(), systemDirectory());

    const QString mimeapps = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
    QVERIFY(QTest::qWaitFor(
        [&] {
            return fileText(mimeapps).contains("image/jpeg=Talmere.Vedevu.Photo.Viewer.desktop");
        },
        kWaitMs));
    // Read once without polling, so this relies on the tool having written its desktop entry
    // before it sets the first default.
    const QByteArray entry = fileText(qEnvironmentVariable("XDG_DATA_HOME")
                                      + "/applications/Talmere.Vedevu.Photo.Viewer.desktop");
    QVERIFY(entry.contains("X-Ovra-ProgIds=OVRA.PIC.arw;"));
    QVERIFY(entry.contains("image/jpeg;"));
    QVERIFY(entry.contains("Exec="));
    // ".tbi" has no type in the shared MIME database: the tool's own package gives it one.
    const QByteArray package = fileText(qEnvironmentVariable("XDG_DATA_HOME")
                                        + "/mime/packages/Talmere.Vedevu.Photo.Viewer.xml");
    QVERIFY(package.contains("<glob pattern=\"*.tbi\"/>"));
    QVERIFY(!package.contains("*.jpg"));
    // The tool sets the types in list order; the last one ends its work.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return fileText(mimeapps).contains(
                "image/x-xpixmap=Talmere.Vedevu.Photo.Viewer.desktop");
        },
        kWaitMs));
    // In the list .tbi stands before .xpm, so its default must be there once the last type is.
    QVERIFY(fileText(mimeapps).contains("image/x-ovra-tbi=Talmere.Vedevu.Photo.Viewer.desktop"));
}

void TestFileAssociation::toolFailingVerificationNeverRuns()
{
    // A copy of the tool outside the install tree carries no trust.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("corebin")));
    QVERIFY(QFile::copy(QStringLiteral(PHOTO_STAGE_DIR "/corebin/zoamisc"),
                        root.filePath(QStringLiteral("corebin/zoamisc"))));
    // This starter would let any start succeed, so a false result with no recorded start shows
    // that the refusal came before the starter was reached.
    FailingStarter starter(0);
    ScopedStarter scoped(starter);
    QVERIFY(!FileAssociation(m_settings, root.path()).applyFileAssociation(kType));
    QVERIFY(starter.starts.isEmpty());
    QVERIFY(!QFile::exists(m_record));
}

// A failed start is repeated one time. If the second attempt succeeds the call returns true; if it
// fails as well the call returns false, without a third attempt.
void TestFileAssociation::failedStartIsTriedOnce()
{
    const QString tool = QStringLiteral(PHOTO_STAGE_DIR "/corebin/zoamisc");
    FileAssociation association(m_settings, QStringLiteral(PHOTO_STAGE_DIR));
    {
        // The inner scope takes the first context out before the second goes in; ending later, it
        // would remove the second one.
        FailingStarter starter(1);
        ScopedStarter scoped(starter);
        QVERIFY(association.runAssociationHelper(kType, QStringLiteral(".jpg|")));
        QCOMPARE(starter.starts.size(), 2);
        // The second attempt must carry the same program and arguments as the first.
        for (const platform::ProcessStart &start : starter.starts) {
            QCOMPARE(QFileInfo(start.program).fileName(), QStringLiteral("zoamisc"));
            QCOMPARE(start.arguments, QStringList({ "-assopic", "-type=" + kType, ".jpg|" }));
        }
    }
    FailingStarter starter(2);
    ScopedStarter scoped(starter);
    QVERIFY(!association.runAssociationHelper(kType, QStringLiteral(".jpg|")));
    QCOMPARE(starter.starts.size(), 2);
}

QTEST_GUILESS_MAIN(TestFileAssociation)
#include "tst_fileassociation.moc"
