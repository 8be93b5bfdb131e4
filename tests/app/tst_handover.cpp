/*
 * Checks how a list of picture paths is handed from one process to another. A sender puts the list
 * into a shared memory block and returns a token, base64 of a JSON object holding the block's name
 * and byte count; a reader turns the token back into the list. Reads run either in this process or
 * in a second run of this same executable, which main turns into a plain token reader when it gets
 * the read switch. Other cases build tokens or blocks by hand to reach what the sender does not
 * produce. The /dev/shm lookup ties the test to Linux.
 */
#include "app/handover/PvIpcCExchange.h"
#include "app/handover/PvIpcSExchange.h"
#include "platform/memory/SharedBlock.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kReadSwitch = "--read-token";

// Reads the token in a second process, as a started tool would.
bool readInChild(const QString &token, QString *list)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { QLatin1String(kReadSwitch), token });
    // Blocks until the child has ended, so its whole output is buffered before it is read; a child
    // that fails to start or runs past ten seconds counts as a failed read.
    if (!child.waitForFinished(10000))
        return false;
    *list = QString::fromUtf8(child.readAllStandardOutput());
    // A refused token makes the child exit with 3, so both a crash and a refusal come back as
    // false.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// Uses a new reader for each call, so nothing carries over from an earlier read. Without a list
// pointer the call only tells whether the token is accepted.
bool readHere(const QString &token, QString *list = nullptr)
{
    PvIpcCExchange reader;
    QString read;
    const bool ok = reader.readToken(token, &read);
    if (list)
        *list = read;
    return ok;
}

// Undoes the outer base64 layer. Text that is not a JSON object gives an empty object, not an
// error.
QJsonObject tokenObject(const QString &token)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(token.toLatin1())).object();
}

// Builds a token by hand in the sender's format. The name is base64 inside the JSON, and the whole
// JSON is base64 again; size is a QJsonValue so that a row can put in numbers no sender would
// write.
QString tokenFor(const QString &mappingName, const QJsonValue &size)
{
    const QJsonObject object { { QStringLiteral("photoid"),
                                 QString::fromLatin1(mappingName.toUtf8().toBase64()) },
                               { QStringLiteral("size"), size } };
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

// Peels both base64 layers, the reverse of tokenFor.
QString mappingNameOf(const QString &token)
{
    return QString::fromUtf8(QByteArray::fromBase64(
        tokenObject(token).value(QStringLiteral("photoid")).toString().toLatin1()));
}

// Whether the block a token names still exists (other tests of this user make blocks of their
// own at the same time, so only this one is looked at).
bool blockExists(const QString &token)
{
    return QFile::exists(QStringLiteral("/dev/shm")
                         + platform::SharedBlock::objectNameFor(mappingNameOf(token)));
}

} // namespace

class HandoverTest : public QObject
{
    Q_OBJECT

private slots:
    void listsReadBackInAnotherProcess_data();
    void listsReadBackInAnotherProcess();
    void emptyAndOversizedLists();
    void eachBlockKeepsItsOwnTime();
    void malformedTokensAreRefused_data();
    void malformedTokensAreRefused();
    void sizeMustLieWithinTheBlock_data();
    void sizeMustLieWithinTheBlock();
    void plantedObjectIsNotTrusted();
};

void HandoverTest::listsReadBackInAnotherProcess_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("size");
    QTest::newRow("two ascii paths") << QStringLiteral("/pics/a1|/pics/b2") << 17;
    const QString wide = QStringLiteral("/bilder/\u00e4.jpg|/\u5199\u771f/b.png");
    // The size counts UTF-8 bytes, not characters: this list has 23 characters but takes 28 bytes,
    // one more for the umlaut and two more for each of the two ideographs.
    QTest::newRow("non-ascii") << wide << wide.toUtf8().size();
}

void HandoverTest::listsReadBackInAnotherProcess()
{
    QFETCH(QString, list);
    QFETCH(int, size);
    PvIpcSExchange sender;
    const QString token = sender.createToken(list);
    const QByteArray json = QByteArray::fromBase64(token.toLatin1());
    const QString name = mappingNameOf(token);
    // Compares the bytes, not the parsed object, so key order and compact spacing are held fixed
    // as part of the format.
    QCOMPARE(json,
             QStringLiteral("{\"photoid\":\"%1\",\"size\":%2}")
                 .arg(QString::fromLatin1(name.toUtf8().toBase64()))
                 .arg(size)
                 .toUtf8());
    QVERIFY(name.startsWith(QStringLiteral("Local\\{")));
    // Six characters of "Local\" and 38 of a UUID in braces.
    QCOMPARE(name.size(), 6 + 38);
    QString read;
    QVERIFY(readInChild(token, &read));
    QCOMPARE(read, list);
    // Reading does not use the block up; it stays until the sender releases it.
    QVERIFY(blockExists(token));
    sender.releaseSharedMemory();
    QVERIFY(!readHere(token));
    QVERIFY(!blockExists(token));
}

void HandoverTest::emptyAndOversizedLists()
{
    PvIpcSExchange sender;
    // An empty list gives this message in place of a token, while a list that is too long gives an
    // empty string, so callers have to tell the two apart.
    QCOMPARE(sender.createToken(QString()), QStringLiteral("pathList is empty"));
    // The largest list that fits: one byte per character fills the block to its last byte, leaving
    // no room for a terminator. One more character is refused.
    const QString fits(int(platform::SharedBlock::kBlockSize), QLatin1Char('a'));
    const QString token = sender.createToken(fits);
    QString read;
    QVERIFY(readHere(token, &read));
    QCOMPARE(read.size(), fits.size());
    QVERIFY(sender.createToken(fits + QLatin1Char('b')).isEmpty());
    // Only the list that fitted holds a block; the two refused calls left none behind.
    QCOMPARE(sender.heldBlockCount(), 1);
}

void HandoverTest::eachBlockKeepsItsOwnTime()
{
    PvIpcSExchange sender;
    sender.setReleaseDelay(3000);
    const QString first = sender.createToken(QStringLiteral("/a"));
    // Sets the two deadlines a second apart, so one timer shared by both blocks would show up as a
    // wrong release.
    QTest::qWait(1000);
    const QString second = sender.createToken(QStringLiteral("/b"));
    QVERIFY(readHere(first));
    // The retry macro runs the event loop between its tries, which lets timers in this thread
    // fire.
    QTRY_VERIFY_WITH_TIMEOUT(!readHere(first), 10000);
    // The second block has about two seconds left when the first one goes.
    QString read;
    QVERIFY(readInChild(second, &read));
    QCOMPARE(read, QStringLiteral("/b"));
    QTRY_VERIFY_WITH_TIMEOUT(!readHere(second), 10000);
    QCOMPARE(sender.heldBlockCount(), 0);
    QVERIFY(!blockExists(first) && !blockExists(second));
}

void HandoverTest::malformedTokensAreRefused_data()
{
    QTest::addColumn<QString>("token");
    // Valid JSON, but an array where the reader needs an object.
    QTest::newRow("array") << QString::fromLatin1(QByteArray("[\"x\",17]").toBase64());
    QTest::newRow("not json") << QString::fromLatin1(QByteArray("hello").toBase64());
    QTest::newRow("not base64") << QStringLiteral("%%%%");
    QTest::newRow("empty") << QString();
    QTest::newRow("escaping name") << tokenFor(QStringLiteral("Local\\{../../etc}"), 1);
    QTest::newRow("upper-case uuid")
        << tokenFor(QStringLiteral("Local\\") + QUuid::createUuid().toString().toUpper(), 1);
    // The name is well formed here, so the refusal has to come from the block not being there.
    QTest::newRow("no such block")
        << tokenFor(QStringLiteral("Local\\") + QUuid::createUuid().toString(), 1);
}

void HandoverTest::malformedTokensAreRefused()
{
    QFETCH(QString, token);
    QString read = QStringLiteral("untouched");
    PvIpcCExchange reader;
    QVERIFY(!reader.readToken(token, &read));
    // A refused token must leave the caller's string as it was.
    QCOMPARE(read, QStringLiteral("untouched"));
}

void HandoverTest::sizeMustLieWithinTheBlock_data()
{
    QTest::addColumn<QJsonValue>("size");
    QTest::addColumn<bool>("accepted");
    // The block holds only "/p", yet a size of the whole block is accepted: the limit is the
    // block, not the length of the list in it.
    QTest::newRow("whole block") << QJsonValue(double(platform::SharedBlock::kBlockSize)) << true;
    QTest::newRow("absent reads 0") << QJsonValue() << true;
    QTest::newRow("beyond the block")
        << QJsonValue(double(platform::SharedBlock::kBlockSize + 1)) << false;
    // 1e12 does not fit a 32-bit int, so the range has to be checked before the number is
    // narrowed.
    QTest::newRow("beyond any int") << QJsonValue(1e12) << false;
    QTest::newRow("negative") << QJsonValue(-1) << false;
    QTest::newRow("fraction") << QJsonValue(2.5) << false;
}

void HandoverTest::sizeMustLieWithinTheBlock()
{
    QFETCH(QJsonValue, size);
    QFETCH(bool, accepted);
    PvIpcSExchange sender;
    const QString name = mappingNameOf(sender.createToken(QStringLiteral("/p")));
    QJsonObject object { { QStringLiteral("photoid"),
                           QString::fromLatin1(name.toUtf8().toBase64()) } };
    if (!size.isUndefined())
        object.insert(QStringLiteral("size"), size);
    const QString token = QString::fromLatin1(QJsonDocument(object).toJson().toBase64());
    QCOMPARE(readHere(token), accepted);
}

void HandoverTest::plantedObjectIsNotTrusted()
{
    const QString name = QStringLiteral("Local\\") + QUuid::createUuid().toString();
    const QByteArray object = platform::SharedBlock::objectNameFor(name).toLatin1();
    // O_EXCL makes the call fail if the name is already taken, so the object is surely the test's
    // own.
    const int fd = shm_open(object.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QVERIFY(ftruncate(fd, 16) == 0);
    QVERIFY(::write(fd, "/planted", 8) == 8);
    // With mode 0600 the hand-made object is read like a sender's, which shows that the refusal
    // below comes from the mode alone.
    QVERIFY(readHere(tokenFor(name, 8)));
    // Anyone may write it: whatever it says is not this user's hand-over.
    QVERIFY(fchmod(fd, 0666) == 0);
    QVERIFY(!readHere(tokenFor(name, 8)));
    ::close(fd);
    // No sender owns this object, and shared memory outlives its descriptor, so the name has to be
    // removed here.
    shm_unlink(object.constData());
}

int main(int argc, char **argv)
{
    // Must come before the test run, which would otherwise take the switch for an argument of its
    // own.
    if (argc == 3 && qstrcmp(argv[1], kReadSwitch) == 0) {
        QCoreApplication application(argc, argv);
        PvIpcCExchange reader;
        QString list;
        if (!reader.readToken(QString::fromLatin1(argv[2]), &list))
            return 3;
        const QByteArray bytes = list.toUtf8();
        // Writes by length, as UTF-8, which is how readInChild decodes it.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return 0;
    }
    QCoreApplication application(argc, argv);
    HandoverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_handover.moc"
