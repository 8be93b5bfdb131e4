/*
 * Tests how SorrelWire encodes and decodes records in Thrift's binary protocol and how
 * SorrelFrameBuffer cuts a byte stream into frames. Small helpers write fields by hand, so decode
 * can be fed missing, repeated, mistyped or absurdly sized fields, while fieldIdsOf reads encoded
 * bytes back to show which fields were written. A frame is a four-byte big-endian length followed
 * by that many bytes of payload.
 */
#include "cloud/ipc/SorrelFrameBuffer.h"
#include "cloud/ipc/SorrelRecords.h"
#include "cloud/ipc/SorrelWire.h"

#include <QtTest>
#include <functional>
#include <memory>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;
namespace proto = apache::thrift::protocol;

namespace {

// Raw bytes written field by field, so a test can send what no record would write.
QByteArray rawBytes(const std::function<void(TBinaryProtocol &)> &writeFields)
{
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol protocol(buffer);
    protocol.writeStructBegin("raw");
    writeFields(protocol);
    // The callback writes only fields; the stop marker is added here. In the binary protocol
    // struct begin and end put nothing on the wire, so this one byte is all that follows whatever
    // the callback wrote.
    protocol.writeFieldStop();
    protocol.writeStructEnd();
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

void writeStringField(TBinaryProtocol &protocol, int16_t id, const std::string &value)
{
    // The binary protocol sends a field's type and id but not its name, so any name will do here.
    protocol.writeFieldBegin("f", proto::T_STRING, id);
    protocol.writeString(value);
    protocol.writeFieldEnd();
}

void writeI32Field(TBinaryProtocol &protocol, int16_t id, int32_t value)
{
    protocol.writeFieldBegin("f", proto::T_I32, id);
    protocol.writeI32(value);
    protocol.writeFieldEnd();
}

void writeEmptyMapField(TBinaryProtocol &protocol, int16_t id)
{
    protocol.writeFieldBegin("f", proto::T_MAP, id);
    // Even an empty map is a present field: its two element types and a count of 0 are written,
    // which is enough to satisfy a required field.
    protocol.writeMapBegin(proto::T_STRING, proto::T_STRING, 0);
    protocol.writeMapEnd();
    protocol.writeFieldEnd();
}

void writeEmptyListField(TBinaryProtocol &protocol, int16_t id)
{
    protocol.writeFieldBegin("f", proto::T_LIST, id);
    protocol.writeListBegin(proto::T_STRING, 0);
    protocol.writeListEnd();
    protocol.writeFieldEnd();
}

// Builds a frame independently of SorrelWire::encodeFrame. For "late" the result is 00 00 00 04
// and the four letters, eight bytes in all; an empty payload gives four zero bytes.
QByteArray framed(const QByteArray &payload)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    return out + payload;
}

// The field ids of a written struct, in the order they stand.
QList<int> fieldIdsOf(const QByteArray &bytes)
{
    // The memory buffer only observes these bytes and does not copy them, so they must outlive it.
    // Its constructor takes a non-const pointer, hence the cast, but nothing is written through
    // it.
    auto *data = reinterpret_cast<uint8_t *>(const_cast<char *>(bytes.constData()));
    auto buffer = std::make_shared<TMemoryBuffer>(data, uint32_t(bytes.size()));
    TBinaryProtocol protocol(buffer);
    std::string name;
    protocol.readStructBegin(name);
    QList<int> ids;
    for (;;) {
        TType type;
        int16_t id;
        protocol.readFieldBegin(name, type, id);
        // A stop marker carries no field id, so the loop has to end before the id is used.
        if (type == proto::T_STOP)
            break;
        ids << id;
        // Steps over the value according to its type, nested content included; otherwise the next
        // read would take value bytes for a field header.
        protocol.skip(type);
        protocol.readFieldEnd();
    }
    return ids;
}

} // namespace

class SorrelRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void resultLackingAFieldFailsToRead_data();
    void resultLackingAFieldFailsToRead();
    void thumbnailEntryWithoutStateKeepsItsDefault();
    void thumbnailResultNeedsOnlyItsState();
    void repeatedMapKeyKeepsTheLastValue();
    void writeListsEveryFieldInIdOrder();
    void roundTripKeepsEveryValue();
    void hostileRecordsAreRefused_data();
    void hostileRecordsAreRefused();
    void oversizedFrameLengthSpoilsTheStream();
    void framesSplitAcrossReadsComeOutWhole();
    void encodedFrameCarriesItsLength();
};

void SorrelRecordsTest::resultLackingAFieldFailsToRead_data()
{
    QTest::addColumn<int>("missing");
    for (int id = 1; id <= 4; ++id)
        QTest::addRow("field %d", id) << id;
}

void SorrelRecordsTest::resultLackingAFieldFailsToRead()
{
    QFETCH(int, missing);
    const QByteArray bytes = rawBytes([missing](TBinaryProtocol &protocol) {
        // Writes three of the four fields, each well formed, so the gap is the only reason to
        // fail. With missing = 3, for example, ids 1, 2 and 4 are sent.
        if (missing != 1)
            writeI32Field(protocol, 1, 0);
        if (missing != 2)
            writeEmptyMapField(protocol, 2);
        if (missing != 3)
            writeEmptyListField(protocol, 3);
        if (missing != 4)
            writeStringField(protocol, 4, "text");
    });
    SorrelIpcResult result;
    QString error;
    QVERIFY(!SorrelWire::decode(bytes, result, &error));
    // Thrift describes a missing required field as invalid data. Matching that text tells this
    // failure from others, such as running out of bytes.
    QVERIFY2(error.contains(QStringLiteral("invalid data"), Qt::CaseInsensitive),
             qPrintable(error));
}

void SorrelRecordsTest::thumbnailEntryWithoutStateKeepsItsDefault()
{
    const QByteArray bytes = rawBytes([](TBinaryProtocol &protocol) {
        writeStringField(protocol, 1, "g");
        writeStringField(protocol, 2, "42");
        writeStringField(protocol, 3, "/tmp/t.jpg");
    });
    FileThumbnailEntry entry;
    QVERIFY(SorrelWire::decode(bytes, entry));
    QCOMPARE(entry.fileId, std::string("42"));
    QCOMPARE(entry.state, 0);
    // The flag is set although the field was never sent, so for state it cannot tell a received
    // value from the default. For extraParam it does stay false when the field is absent.
    QVERIFY(entry.__isset.state);
    QVERIFY(!entry.__isset.extraParam);
}

void SorrelRecordsTest::thumbnailResultNeedsOnlyItsState()
{
    GetFileThumbnailResult result;
    // The two entries are there beforehand to show that decode does not clear a field the message
    // lacks. Decoding into a reused record therefore keeps old values, and a caller who does not
    // want them has to pass a fresh one.
    result.thumbnailList.resize(2);
    QVERIFY(SorrelWire::decode(
        rawBytes([](TBinaryProtocol &protocol) { writeI32Field(protocol, 1, 3); }), result));
    QCOMPARE(result.state, 3);
    QCOMPARE(result.thumbnailList.size(), size_t(2));

    GetFileThumbnailResult withoutState;
    QVERIFY(!SorrelWire::decode(
        rawBytes([](TBinaryProtocol &protocol) { writeEmptyListField(protocol, 2); }),
        withoutState));
}

void SorrelRecordsTest::repeatedMapKeyKeepsTheLastValue()
{
    const QByteArray bytes = rawBytes([](TBinaryProtocol &protocol) {
        writeStringField(protocol, 1, "");
        writeStringField(protocol, 2, "getMethodList");
        protocol.writeFieldBegin("argMap", proto::T_MAP, 3);
        // The count covers the pairs sent, not the distinct keys: both pairs are read, and the
        // second value overwrites the first, leaving one entry.
        protocol.writeMapBegin(proto::T_STRING, proto::T_STRING, 2);
        protocol.writeString(std::string("source"));
        protocol.writeString(std::string("first"));
        protocol.writeString(std::string("source"));
        protocol.writeString(std::string("second"));
        protocol.writeMapEnd();
        protocol.writeFieldEnd();
        // A field of the wrong type is passed over, not taken.
        protocol.writeFieldBegin("method", proto::T_I32, 2);
        protocol.writeI32(7);
        protocol.writeFieldEnd();
    });
    SorrelIpcArg arg;
    QVERIFY(SorrelWire::decode(bytes, arg));
    QCOMPARE(arg.argMap.size(), size_t(1));
    QCOMPARE(arg.argMap.at("source"), std::string("second"));
    QCOMPARE(arg.method, std::string("getMethodList"));
}

void SorrelRecordsTest::writeListsEveryFieldInIdOrder()
{
    SorrelIpcArg arg;
    // Nothing was set on this record, yet all three ids are written; defaults are sent, not left
    // out.
    QCOMPARE(fieldIdsOf(SorrelWire::encode(arg)), QList<int>({ 1, 2, 3 }));

    NotifyShowtTransDeatilArg notice;
    notice.__set_callFrom("ovraphoto_ablum");
    QCOMPARE(fieldIdsOf(SorrelWire::encode(notice)), QList<int>({ 1, 2 }));

    FileThumbnailEntry entry;
    // The fields arrive in the order 3, 2, 1 and without 4 and 5. Encoding still gives 1 to 5 in
    // ascending order, so the output depends neither on the arrival order nor on which fields were
    // received.
    QVERIFY(SorrelWire::decode(rawBytes([](TBinaryProtocol &protocol) {
                                   writeStringField(protocol, 3, "p");
                                   writeStringField(protocol, 2, "f");
                                   writeStringField(protocol, 1, "g");
                               }),
                               entry));
    QCOMPARE(fieldIdsOf(SorrelWire::encode(entry)), QList<int>({ 1, 2, 3, 4, 5 }));
}

void SorrelRecordsTest::roundTripKeepsEveryValue()
{
    SorrelIpcResult sent;
    sent.state = -3;
    sent.resultMap = { { "sorrelVersion", "1.10.0" }, { "a", "\xe4\xb8\xad" } };
    sent.resultList = { "getMethodList()", "" };
    // The explicit length is needed because construction from a plain literal would stop at the
    // zero byte: 4 letters, the zero and 4 more letters make 9.
    sent.resultString = std::string("with\0zero", 9);
    SorrelIpcResult received;
    QVERIFY(SorrelWire::decode(SorrelWire::encode(sent), received));
    QVERIFY(received == sent);
}

void SorrelRecordsTest::hostileRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length announces 2147483647 bytes while only the stop byte follows, so it must not be
    // believed when memory is reserved.
    QTest::addRow("string of 2^31 - 1 bytes") << rawBytes([](TBinaryProtocol &protocol) {
        writeI32Field(protocol, 1, 0);
        protocol.writeFieldBegin("resultString", proto::T_STRING, 4);
        protocol.writeI32(0x7fffffff);
    });
    QTest::addRow("negative string length") << rawBytes([](TBinaryProtocol &protocol) {
        protocol.writeFieldBegin("resultString", proto::T_STRING, 4);
        protocol.writeI32(-2);
    });
    // Announces 1073741824 elements and sends none. Sizing the list from the count alone would ask
    // for gigabytes before the first missing element is noticed.
    QTest::addRow("list of 2^30 texts") << rawBytes([](TBinaryProtocol &protocol) {
        protocol.writeFieldBegin("resultList", proto::T_LIST, 3);
        protocol.writeListBegin(proto::T_STRING, 1 << 30);
    });
    QTest::addRow("map of 2^30 pairs") << rawBytes([](TBinaryProtocol &protocol) {
        protocol.writeFieldBegin("resultMap", proto::T_MAP, 2);
        protocol.writeMapBegin(proto::T_STRING, proto::T_STRING, 1 << 30);
    });
    // Id 99 is not one of the record's fields, so the value would be skipped and not stored.
    // Skipping has to respect the available bytes as well, or it would loop a billion times.
    QTest::addRow("2^30 booleans in an unknown field") << rawBytes([](TBinaryProtocol &protocol) {
        protocol.writeFieldBegin("unknown", proto::T_LIST, 99);
        protocol.writeListBegin(proto::T_BOOL, 1 << 30);
    });
    QTest::addRow("structs nested 100 deep") << rawBytes([](TBinaryProtocol &protocol) {
        // Each header opens another struct inside the previous one. The 100 stops below close them
        // again, and rawBytes adds the one for the outer record, so the nesting itself is
        // balanced.
        for (int depth = 0; depth < 100; ++depth)
            protocol.writeFieldBegin("unknown", proto::T_STRUCT, 99);
        for (int depth = 0; depth < 100; ++depth)
            protocol.writeFieldStop();
    });
}

void SorrelRecordsTest::hostileRecordsAreRefused()
{
    QFETCH(QByteArray, bytes);
    SorrelIpcResult result;
    QString error;
    QVERIFY(!SorrelWire::decode(bytes, result, &error));
    QVERIFY(!error.isEmpty());
    // A refused record must not leave behind a string or list already enlarged to the announced
    // size.
    QVERIFY(result.resultString.empty());
    QVERIFY(result.resultList.empty());
}

void SorrelRecordsTest::oversizedFrameLengthSpoilsTheStream()
{
    SorrelFrameBuffer buffer;
    // The length 0x80000000 is 2147483648, which turns negative if read as a signed 32-bit number;
    // it has to be refused and not taken for a small value.
    QVERIFY(!buffer.append(QByteArray::fromHex("80000000") + QByteArray(64, 'x')));
    QVERIFY(buffer.isSpoilt());
    QVERIFY(buffer.takeFrames().isEmpty());
    // A spoilt buffer stays spoilt, even for a correct frame: after a bad length there is no
    // telling where the next frame begins.
    QVERIFY(!buffer.append(framed("late")));

    SorrelFrameBuffer atLimit;
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(quint32(SorrelWire::kMaxFrameBytes), header.data());
    // The limit is inclusive, and the decision falls on the header alone, before any payload
    // arrives. One byte more is refused just as early.
    QVERIFY(atLimit.append(header));
    header.fill('\0');
    qToBigEndian<quint32>(quint32(SorrelWire::kMaxFrameBytes + 1), header.data());
    SorrelFrameBuffer overLimit;
    QVERIFY(!overLimit.append(header));
}

void SorrelRecordsTest::framesSplitAcrossReadsComeOutWhole()
{
    const QByteArray stream = framed("first") + framed("") + framed("third");
    SorrelFrameBuffer buffer;
    QList<QByteArray> frames;
    // The stream has 9 + 4 + 9 = 22 bytes, so it arrives in seven pieces of 3 and a last one of 1.
    // The first header is already split after three bytes, and the piece at 12 holds the end of
    // the empty frame's header and the start of the next one.
    for (int at = 0; at < stream.size(); at += 3) {
        QVERIFY(buffer.append(stream.mid(at, 3)));
        frames += buffer.takeFrames();
    }
    // The empty payload counts as a frame of its own and must not be dropped as if nothing had
    // arrived.
    QCOMPARE(frames, QList<QByteArray>({ "first", "", "third" }));
}

void SorrelRecordsTest::encodedFrameCarriesItsLength()
{
    SorrelIpcArg arg;
    arg.method = "openCloudSpacePage";
    // A payload above 65535 bytes needs more than the two low bytes of the length, so a header cut
    // short or in the wrong byte order would show up.
    arg.argMap["data"] = std::string(100000, 'x');
    SorrelFrameBuffer buffer;
    QVERIFY(buffer.append(SorrelWire::encodeFrame(arg)));
    const QList<QByteArray> frames = buffer.takeFrames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0), SorrelWire::encode(arg));
    // encodeString gives the same bytes as encode, without the four-byte length that encodeFrame
    // puts in front.
    QCOMPARE(QByteArray::fromStdString(SorrelWire::encodeString(arg)), frames.at(0));
}

QTEST_GUILESS_MAIN(SorrelRecordsTest)
#include "tst_sorrelrecords.moc"
