/*
 * Checks how a file is verified against lists of SHA-1 digests. List text is split into entries,
 * after decoding if the list is encoded, and verifyFileHash() looks for the target's digest in a
 * HashDigestSet. That set is filled from the lists under an install root, read again while it is
 * still empty and kept once it has entries. The tests go from the parts to the whole; sets and
 * file trees are local to a test, so kept entries do not carry over. Refusals are also checked in
 * the recorded host log, which init() clears.
 */
#include "foundation/launch/HashDigestSet.h"
#include "foundation/launch/HashLists.h"
#include "support/HostLogRecorder.h"
#include "support/LaunchFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace corvolite;

namespace {
// SHA-1 of zero bytes. An empty file must give this digest, whereas a file that cannot be read
// gives an empty result.
const QByteArray kEmptySha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";

// toHex() writes lower-case digits, the form that verification compares with.
QByteArray sha1Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex();
}

// One list line: name, ';', 40 hex digits, LF. The name plays no part in the match; several tests
// list the file "target" as "t".
QByteArray plainLine(const QByteArray &name, const QByteArray &contents)
{
    return name + ';' + sha1Hex(contents) + '\n';
}
} // namespace

class TestHashLists : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each data row, so the line counts checked below cover a single
    // row.
    void init() { clearRecordedHostLogLines(); }

    // What follows the first ';' becomes the entry byte for byte, so "a.exe;ab;c d " keeps its
    // second ';' and the trailing blank. A line with ';' in first place is dropped, while one that
    // ends at its ';' still adds an empty entry, a case that mismatchesAreRefusedAndLogged() takes
    // up again.
    void plainListLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::newRow("split at the first ';' only")
            << QByteArray("a.exe;ab;c d \n") << QList<QByteArray> { "ab;c d " };
        QTest::newRow("a line without ';' is a digest on its own")
            << QByteArray("0123abcd\n") << QList<QByteArray> { "0123abcd" };
        QTest::newRow("a line starting with ';' is skipped")
            << QByteArray(";0123abcd\nb;ff\n") << QList<QByteArray> { "ff" };
        QTest::newRow("empty lines are skipped") << QByteArray("\n\n\n") << QList<QByteArray> {};
        QTest::newRow("a line ending at its ';' adds an empty entry")
            << QByteArray("a.exe;\n") << QList<QByteArray> { "" };
        // A CR left before the LF would become part of the entry, and the digest could no longer
        // match.
        QTest::newRow("CRLF reads as LF")
            << QByteArray("a;11\r\nb;22\r\n") << QList<QByteArray> { "11", "22" };
        QTest::newRow("a CR inside a line is kept")
            << QByteArray("a;1\r1\n") << QList<QByteArray> { "1\r1" };
        QTest::newRow("the last line needs no LF")
            << QByteArray("a;11\nb;22") << QList<QByteArray> { "11", "22" };
        QTest::newRow("case is kept as written")
            << QByteArray("a;ABcd\n") << QList<QByteArray> { "ABcd" };
    }
    void plainListLines()
    {
        QFETCH(QByteArray, text);
        HashDigestSet digests;
        addHashListText(digests, text);
        QTEST(digests.entries(), "entries");
    }

    // An encoded list starts with a 4-byte little-endian number N, followed by the encoded text.
    // The rows patch N in copies of a valid list. Its bound is the size of the whole file, prefix
    // included: size + 1 and 0 load nothing, while size itself is accepted although just size - 4
    // bytes follow the prefix.
    void encodedLists_data()
    {
        const QByteArray plain("a.exe;11\r\nb.exe;22\n");
        const QByteArray good = encodedHashList(plain);
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::newRow("length and text") << good << QList<QByteArray> { "11", "22" };
        QByteArray tooLong = good;
        // data() detaches the copy from the shared buffer, so the patch leaves good intact for the
        // later rows.
        qToLittleEndian<quint32>(quint32(good.size() + 1), tooLong.data());
        QTest::newRow("N larger than the file") << tooLong << QList<QByteArray> {};
        QByteArray zero = good;
        qToLittleEndian<quint32>(0, zero.data());
        QTest::newRow("N = 0") << zero << QList<QByteArray> {};
        // The length is passed because the second byte is NUL, where a plain C string would end.
        QTest::newRow("shorter than its prefix")
            << QByteArray("\x01\x00", 2) << QList<QByteArray> {};
        QByteArray shortText = good;
        qToLittleEndian<quint32>(quint32(good.size()), shortText.data());
        QTest::newRow("N up to the file size decodes what is there")
            << shortText << QList<QByteArray> { "11", "22" };
    }
    void encodedLists()
    {
        QFETCH(QByteArray, file);
        FakeTree tree;
        tree.write(QStringLiteral("corebin/data/verify_hash.dat"), file);
        HashDigestSet digests;
        loadHashList(digests, tree.root(), "/corebin/data/verify_hash.dat", false);
        QTEST(digests.entries(), "entries");
        // Decoding leaves nothing beside the list.
        QCOMPARE(QDir(tree.path(QStringLiteral("corebin/data"))).entryList(QDir::Files),
                 QStringList { QStringLiteral("verify_hash.dat") });
    }

    void base64_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("full group") << QByteArray("TWFu") << QByteArray("Man");
        QTest::newRow("one fill character") << QByteArray("TWE=") << QByteArray("Ma");
        QTest::newRow("two fill characters") << QByteArray("TQ==") << QByteArray("M");
        QTest::newRow("three characters without fill") << QByteArray("TWE") << QByteArray("Ma");
        QTest::newRow("two groups") << QByteArray("TWFuTWFu") << QByteArray("ManMan");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void base64()
    {
        QFETCH(QByteArray, text);
        // The reserved size can exceed the decoded length: "TQ==" yields one byte from a full
        // group. The result is therefore cut to the returned count before it is compared.
        QByteArray out(int(base64DecodedSize(std::size_t(text.size()))), '\0');
        const std::size_t written = base64Decode(text.constData(), std::size_t(text.size()),
                                                 reinterpret_cast<unsigned char *>(out.data()));
        QTEST(out.left(int(written)), "decoded");
        QVERIFY(written <= std::size_t(out.size()));
    }

    // A null on either side makes the decoder return 0. The size helper rounds up to whole groups:
    // five characters begin a second group of four, so it reports 2 * 3 = 6 bytes.
    void base64RefusesNullArguments()
    {
        unsigned char out[3];
        QCOMPARE(base64Decode(nullptr, 4, out), std::size_t(0));
        QCOMPARE(base64Decode("TWFu", 4, nullptr), std::size_t(0));
        QCOMPARE(base64DecodedSize(5), std::size_t(6));
    }

    void fileDigests()
    {
        FakeTree tree;
        QCOMPARE(fileHashHex(tree.write(QStringLiteral("empty"), QByteArray()),
                             QCryptographicHash::Sha1),
                 kEmptySha1);
        // Crosses the 4096-byte block boundary with a short last block.
        QByteArray large(2 * 4096 + 5, '\0');
        // The buffer holds 8197 bytes, two full blocks and 5 bytes more. The cast keeps the low
        // byte of i * 7, so i = 37 gives 259 and is stored as 3.
        for (int i = 0; i < large.size(); ++i)
            large[i] = char(i * 7);
        QCOMPARE(fileHashHex(tree.write(QStringLiteral("large"), large), QCryptographicHash::Sha1),
                 sha1Hex(large));
        QCOMPARE(fileHashHex(tree.path(QStringLiteral("missing")), QCryptographicHash::Sha1),
                 QByteArray());
        // A FIFO would hold the check until some writer appears.
        QCOMPARE(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("pipe"))).constData(), 0600),
                 0);
        QCOMPARE(fileHashHex(tree.path(QStringLiteral("pipe")), QCryptographicHash::Sha1),
                 QByteArray());
    }

    // The four calls share one set. The first call fills it, and as a filled set is kept, that
    // call has to load all three lists for the second and third file to pass. The oem list is
    // plain text, the other two are encoded.
    void verifyAgainstTheThreeLists()
    {
        FakeTree tree;
        const QString fromEncoded = tree.write(QStringLiteral("corebin/one"), "one");
        const QString fromPlain = tree.write(QStringLiteral("corebin/two"), "two");
        const QString fromSecurity = tree.write(QStringLiteral("corebin/three"), "three");
        const QString unlisted = tree.write(QStringLiteral("corebin/four"), "four");
        tree.write(QStringLiteral("corebin/data/verify_hash.dat"),
                   encodedHashList(plainLine("one", "one")));
        tree.write(QStringLiteral("corebin/data/verify_oem_hash.dat"), plainLine("two", "two"));
        tree.write(QStringLiteral("corebin/cfgs/repsvrsecurity.dat"),
                   encodedHashList(plainLine("three", "three")));
        HashDigestSet digests;
        QVERIFY(verifyFileHash(digests, fromEncoded, tree.root()));
        QVERIFY(verifyFileHash(digests, fromPlain, tree.root()));
        QVERIFY(verifyFileHash(digests, fromSecurity, tree.root()));
        QVERIFY(!verifyFileHash(digests, unlisted, tree.root()));
        // Files that pass log nothing, so the single line belongs to the unlisted file.
        QCOMPARE(recordedHostLogLines(),
                 QStringList { QStringLiteral("Error|HashVerify|") + unlisted
                               + QStringLiteral(" Hash is invalid") });
    }

    // An empty root is refused silently: no entries are loaded and, unlike for an ordinary
    // mismatch, no "Hash is invalid" line is logged.
    void emptyInstallRootFailsWithoutReading()
    {
        FakeTree tree;
        const QString file = tree.write(QStringLiteral("file"), "x");
        HashDigestSet digests;
        QVERIFY(!verifyFileHash(digests, file, QString()));
        QVERIFY(digests.isEmpty());
        QVERIFY(recordedHostLogLines().isEmpty());
    }

    // Digests are compared with their case. In the second row the target does not exist, so its
    // digest is empty and equals the empty entry that "t;" adds; this equality must not count as a
    // match.
    void mismatchesAreRefusedAndLogged_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("upper-case digest never matches")
            << QByteArray("t;" + sha1Hex("target").toUpper() + "\n") << true;
        QTest::newRow("an empty entry does not pass an unreadable target")
            << QByteArray("t;\n") << false;
    }
    void mismatchesAreRefusedAndLogged()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, targetExists);
        FakeTree tree;
        tree.write(QStringLiteral("corebin/data/verify_oem_hash.dat"), list);
        const QString target = targetExists ? tree.write(QStringLiteral("target"), "target")
                                            : tree.path(QStringLiteral("target"));
        HashDigestSet digests;
        QVERIFY(!verifyFileHash(digests, target, tree.root()));
        // Shows that the list was loaded, so the refusal comes from the comparison and not from an
        // empty set.
        QVERIFY(!digests.isEmpty());
        QCOMPARE(recordedHostLogLines().size(), 1);
        QCOMPARE(recordedHostLogLines().first(),
                 QStringLiteral("Error|HashVerify|") + target + QStringLiteral(" Hash is invalid"));
    }

    // The first call finds no list and leaves the set empty, so the second call reads again and
    // passes. From then on the set is fixed: the digest of "later" reaches the disk but not this
    // set.
    void listsAreReadUntilTheyYieldEntriesThenKept()
    {
        FakeTree tree;
        const QString target = tree.write(QStringLiteral("target"), "target");
        const QString later = tree.write(QStringLiteral("later"), "later");
        HashDigestSet digests;
        QVERIFY(!verifyFileHash(digests, target, tree.root()));
        tree.write(QStringLiteral("corebin/data/verify_oem_hash.dat"), plainLine("t", "target"));
        QVERIFY(verifyFileHash(digests, target, tree.root()));
        // Once the set holds entries, edits of the lists are not seen.
        tree.write(QStringLiteral("corebin/data/verify_oem_hash.dat"),
                   plainLine("t", "target") + plainLine("l", "later"));
        QVERIFY(!verifyFileHash(digests, later, tree.root()));
    }

    // Eight threads meet an empty set together. One that saw it as ready before the digest was in
    // would return false and bring the count below 8.
    void concurrentFirstVerifications()
    {
        FakeTree tree;
        const QString target = tree.write(QStringLiteral("target"), "target");
        tree.write(QStringLiteral("corebin/data/verify_hash.dat"),
                   encodedHashList(plainLine("t", "target")));
        HashDigestSet digests;
        std::vector<std::thread> threads;
        std::atomic<int> passed { 0 };
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] { passed += verifyFileHash(digests, target, tree.root()); });
        // Joined before the first check, because a failing check returns from the test, and
        // destroying a thread that is still joinable terminates the process.
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(passed.load(), 8);
        // The digest stands in the set once, however many threads came to fill it.
        QCOMPARE(digests.entries(), QList<QByteArray> { sha1Hex("target") });
    }

    // The overload without a set argument uses the one owned by the current launch context, so the
    // context has to exist before the call, and the loaded digest is found there afterwards.
    void processSetBelongsToTheContext()
    {
        FakeTree tree;
        const QString target = tree.write(QStringLiteral("target"), "target");
        tree.write(QStringLiteral("corebin/data/verify_oem_hash.dat"), plainLine("t", "target"));
        platform::FakeSettingsStore values;
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, QString() });
        QVERIFY(verifyFileHash(target, tree.root()));
        QCOMPARE(scoped.context().hashDigests().entries(), QList<QByteArray> { sha1Hex("target") });
    }
};

QTEST_GUILESS_MAIN(TestHashLists)
#include "tst_hashlists.moc"
