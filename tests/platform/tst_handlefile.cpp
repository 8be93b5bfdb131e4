/*
 * Checks that a 32-bit handle published under a name is read back by another HandleFile object of
 * the same name, and that read() gives 0 when the file is missing or not acceptable. The tests
 * share one path, derived from kName, so init() clears it before each of them. The planted cases
 * write to that path directly instead of through publish(), which lets them vary the owner, mode,
 * type or length.
 */
#include "platform/instance/HandleFile.h"
#include "platform/instance/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kName = QStringLiteral("Test Handle");
constexpr quint32 kHandle = 0x5eed1234;

enum class Plant {
    GroupReadable,
    OtherWritable,
    AnotherOwner,
    Link,
    TooShort,
    TooLong,
    Folder,
    Fifo
};

// Lowest byte first on any machine: 0x5eed1234 becomes 34 12 ed 5e. The bad-mode, wrong-owner and
// link cases hold these good bytes, so a refusal there cannot come from the content.
QByteArray handleBytes(quint32 handle)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(handle, bytes.data());
    return bytes;
}

// The mode is set explicitly after the write, because the mode a new file gets depends on the
// umask.
bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.setPermissions(permissions);
}
} // namespace

// Lets the enum travel through the test table as a QVariant. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Plant)

class TestHandleFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The tests delete and plant files at the real path, so a run against a user's own runtime
        // folder must stop before the removals below.
        QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
        // The folder case leaves a directory, which QFile::remove() cannot delete, so both
        // removals are tried. Often there is nothing to remove, hence no check of the results.
        QDir(platform::HandleFile::filePathFor(kName)).removeRecursively();
        QFile::remove(platform::HandleFile::filePathFor(kName));
    }

    void publishedHandleReadsBack()
    {
        const platform::HandleFile writer(kName);
        QVERIFY(writer.publish(kHandle));
        QCOMPARE(platform::HandleFile(kName).read(), kHandle);
        // A later publisher replaces what an ended process left.
        QVERIFY(writer.publish(kHandle + 1));
        QCOMPARE(platform::HandleFile(kName).read(), kHandle + 1);

        QFileInfo info(writer.filePath());
        QCOMPARE(info.absolutePath(), QFileInfo(platform::runtimeFolder()).absoluteFilePath());
        // Qt also reports the User flags for the current user, so they are masked out; what
        // remains must be exactly mode 0600.
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // Nothing of the temporary names stays behind.
        QCOMPARE(QDir(platform::runtimeFolder())
                     .entryList({ kName + QStringLiteral("*") }, QDir::AllEntries | QDir::System),
                 QStringList { info.fileName() });
    }

    void missingFileReadsAsNoHandle() { QCOMPARE(platform::HandleFile(kName).read(), quint32(0)); }

    void plantedFileIsIgnored_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::newRow("group-readable") << Plant::GroupReadable;
        QTest::newRow("other-writable") << Plant::OtherWritable;
        QTest::newRow("another owner") << Plant::AnotherOwner;
        QTest::newRow("link to a good file") << Plant::Link;
        QTest::newRow("3 bytes") << Plant::TooShort;
        QTest::newRow("5 bytes") << Plant::TooLong;
        QTest::newRow("folder") << Plant::Folder;
        QTest::newRow("FIFO") << Plant::Fifo;
    }
    void plantedFileIsIgnored()
    {
        QFETCH(Plant, plant);
        const QString path = platform::HandleFile::filePathFor(kName);
        const QByteArray bytes = handleBytes(kHandle);
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        switch (plant) {
        case Plant::GroupReadable:
            QVERIFY(writeFile(path, bytes, owner | QFile::ReadGroup));
            break;
        case Plant::OtherWritable:
            QVERIFY(writeFile(path, bytes, owner | QFile::WriteOther));
            break;
        case Plant::AnotherOwner:
            if (geteuid() != 0)
                QSKIP("only root can give a file to another user");
            QVERIFY(writeFile(path, bytes, owner));
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            break;
        // The link leads to a file with the right owner, mode and length, so only the link itself
        // can be the reason for the 0.
        case Plant::Link: {
            const QString good = path + QStringLiteral(".good");
            QVERIFY(writeFile(good, bytes, owner));
            QVERIFY(QFile::link(good, path));
            break;
        }
        case Plant::TooShort:
            QVERIFY(writeFile(path, bytes.left(3), owner));
            break;
        case Plant::TooLong:
            QVERIFY(writeFile(path, bytes + 'x', owner));
            break;
        case Plant::Folder:
            QVERIFY(QDir().mkpath(path));
            break;
        case Plant::Fifo:
            // Opening a FIFO for reading normally blocks until a writer comes, and none does here:
            // a plain blocking open in read() would hang this test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        }
        QCOMPARE(platform::HandleFile(kName).read(), quint32(0));
        // init() clears only the path itself, not the file the link case put beside it.
        QFile::remove(path + QStringLiteral(".good"));
    }
};

QTEST_GUILESS_MAIN(TestHandleFile)
#include "tst_handlefile.moc"
