#include "platform/shell/FreedesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int kGioWaitMs = 30000;

QString trashFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Lowers one resource limit of this process for the life of the object.
class LimitScope
{
public:
    LimitScope(int resource, rlim_t limit)
        : m_resource(resource)
    {
        ::getrlimit(m_resource, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        ::setrlimit(m_resource, &lowered);
    }
    ~LimitScope() { ::setrlimit(m_resource, &m_saved); }

private:
    int m_resource;
    struct rlimit m_saved
    {
    };
};

// gio reads the trash through the desktop's trash service, which lives on a session bus: each
// call runs on a bus of its own that ends with it.
QByteArray runGio(const QStringList &arguments, int *exitCode)
{
    QProcess gio;
    gio.start(QStringLiteral("dbus-run-session"),
              QStringList { QStringLiteral("--"), QStringLiteral("gio") } + arguments);
    if (!gio.waitForFinished(kGioWaitMs)) {
        gio.kill();
        gio.waitForFinished(kGioWaitMs);
        *exitCode = -1;
        return QByteArray();
    }
    *exitCode = gio.exitStatus() == QProcess::NormalExit ? gio.exitCode() : -1;
    return gio.readAllStandardOutput();
}

} // namespace

class TestFreedesktopTrash : public QObject
{
    Q_OBJECT

private slots:
    // A user whose data folder does not exist yet still gets a real trash, never a "files" and
    // "info" folder in whatever the current folder is.
    void missingDataFolderIsMade()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("not-yet/data")));
        QVERIFY(QDir().mkpath(dir.filePath("cwd")));
        const QString savedCurrent = QDir::currentPath();
        QDir::setCurrent(dir.filePath("cwd"));
        const QString picture = dir.filePath("picture.jpg");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        const bool trashed = platform::FreedesktopTrash().moveToTrash(picture);
        QDir::setCurrent(savedCurrent);
        qputenv("XDG_DATA_HOME", saved);
        QVERIFY(trashed);
        QVERIFY(QFileInfo(dir.filePath("not-yet/data/Trash/files/picture.jpg")).isFile());
        QVERIFY(QFileInfo(dir.filePath("not-yet/data/Trash/info/picture.jpg.trashinfo")).isFile());
        QCOMPARE(QDir(dir.filePath("cwd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // A trash that cannot take the record keeps nothing of the entry: the picture stays where
    // it was, no record is left behind and the caller hears of the failure at once.
    void unrecordableEntryStaysWhereItWas_data()
    {
        QTest::addColumn<int>("resource");
        QTest::addColumn<int>("limit");
        QTest::newRow("volume full") << int(RLIMIT_FSIZE) << 0;
        QTest::newRow("no record can be opened") << int(RLIMIT_NOFILE) << 0;
    }
    void unrecordableEntryStaysWhereItWas()
    {
        QFETCH(int, resource);
        QFETCH(int, limit);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath("picture.jpg");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture");
        file.close();
        QVERIFY(QDir().mkpath(trashFolder() + "/info"));
        QVERIFY(QDir().mkpath(trashFolder() + "/files"));

        const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        bool trashed = true;
        {
            const LimitScope lowered(resource, rlim_t(limit));
            trashed = platform::FreedesktopTrash().moveToTrash(picture);
        }
        std::signal(SIGXFSZ, savedHandler);
        QVERIFY(!trashed);
        QVERIFY(QFileInfo(picture).isFile());
        QCOMPARE(entriesOf(trashFolder() + "/info"), QStringList());
        QCOMPARE(entriesOf(trashFolder() + "/files"), QStringList());
    }

    // The desktop reads the record back: the listed original is the picture's real name, and a
    // restore brings the picture back under it.
    void desktopListsAndRestoresTheEntry()
    {
        if (QStandardPaths::findExecutable("gio").isEmpty()
            || QStandardPaths::findExecutable("dbus-run-session").isEmpty())
            QSKIP("gio or dbus-run-session is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath("sale 100%41 #1?.jpg");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture bytes");
        file.close();
        QVERIFY(platform::FreedesktopTrash().moveToTrash(picture));
        QVERIFY(!QFileInfo::exists(picture));

        int exitCode = 0;
        const QByteArray listed = runGio({ "trash", "--list" }, &exitCode);
        QCOMPARE(exitCode, 0);
        const QList<QByteArray> fields = listed.trimmed().split('\t');
        QCOMPARE(fields.size(), 2);
        QCOMPARE(QString::fromUtf8(fields.at(1)), picture);

        runGio({ "trash", "--restore", QString::fromUtf8(fields.at(0)) }, &exitCode);
        QCOMPARE(exitCode, 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("picture bytes"));
        QCOMPARE(entriesOf(trashFolder() + "/info"), QStringList());
    }

    void absentEntryIsRefused()
    {
        QVERIFY(!platform::FreedesktopTrash().moveToTrash(QStringLiteral("/nonexistent/x.jpg")));
        QVERIFY(!platform::FreedesktopTrash().moveToTrash(QString()));
    }
};

QTEST_GUILESS_MAIN(TestFreedesktopTrash)
#include "tst_freedesktoptrash.moc"
