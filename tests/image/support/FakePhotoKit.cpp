/*
 * Plays the photo kit for tests from a script that the test fills in. The factory, its readers and
 * its plug-in managers hold a reference to that one script, so it must outlive them, and they look
 * at its fields at the moment of each call. Readers also log their calls in it, each under its own
 * index. A scripted image travels wrapped in a bitmap from readFrame to the adapter, which unwraps
 * it. The mutex guards the call log alone, so the other fields must be set while no other thread
 * is decoding.
 */
#include "FakePhotoKit.h"

#include "platform/photokit/IKAIOperation.h"
#include "platform/photokit/IKBitmap.h"
#include "platform/photokit/IKBitmapAdapter.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapIOPluginMgr.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/IKExifRecord.h"
#include "platform/photokit/IKMetadataReader.h"
#include "platform/photokit/IKVarValue.h"
#include "platform/photokit/KitMemoryStream.h"
#include "platform/photokit/KitVarValue.h"

#include <new>
#include <stdexcept>

// Back to a kit that is present, knows HEIC and has no picture: the size of -1 x -1 is invalid,
// which makes a reader's size() fail. A reader made before a reset must not be used after it,
// because its index would point past the emptied log or into a newer reader's list.
void FakeKitScript::reset()
{
    factoryMissing = false;
    formatName.clear();
    size = QSize(-1, -1);
    frames.clear();
    animatedFrames.clear();
    throwOutOfMemory = false;
    throwOther = false;
    heicRegistered = true;
    heicRegisters = true;
    orientation.reset();
    QMutexLocker lock(&m_lock);
    m_readerCalls.clear();
}

// One list per reader, in the order the readers were made. The copy is taken under the lock, so
// calls logged later do not change it.
QList<QStringList> FakeKitScript::readerCalls() const
{
    QMutexLocker lock(&m_lock);
    return m_readerCalls;
}

// The index must come from newReader since the last reset, as it is used without a range check.
void FakeKitScript::record(int reader, const QString &call)
{
    QMutexLocker lock(&m_lock);
    m_readerCalls[reader].append(call);
}

// Appending and taking the index happen under one lock, so readers made on two threads never share
// a list. With two lists present, the new reader gets index 2.
int FakeKitScript::newReader()
{
    QMutexLocker lock(&m_lock);
    m_readerCalls.append(QStringList());
    return m_readerCalls.size() - 1;
}

namespace {

using namespace platform;

class FakeBitmap : public IKBitmap
{
public:
    explicit FakeBitmap(QImage image)
        : m_image(std::move(image))
    {
    }
    bool isEmpty() const override { return m_image.isNull(); }
    int dotsPerMeterX() const override { return 3780; }
    int dotsPerMeterY() const override { return 3780; }
    // The picture model never converts or scales a frame of the kit.
    bool size(int &, int &) const override { return false; }
    std::unique_ptr<IKBitmap> ConvertToFormat(int, int) const override { return nullptr; }
    bool Scale(int, int, int, int) override { return false; }
    QImage m_image;
};

class FakeAdapter : public IKBitmapAdapter
{
public:
    QImage toQImage(const IKBitmap &bitmap) override
    {
        // A bitmap of another class gives a null image instead of a bad cast.
        const auto *fake = dynamic_cast<const FakeBitmap *>(&bitmap);
        return fake ? fake->m_image : QImage();
    }
};

// Orientation is the only fact this record can hold; the others read as absent and the thumbnail
// as empty.
class FakeRecord : public IKExifRecord
{
public:
    explicit FakeRecord(std::optional<quint16> orientation)
        : m_orientation(orientation)
    {
    }
    std::optional<QString> maker() const override { return std::nullopt; }
    std::optional<QString> model() const override { return std::nullopt; }
    std::optional<QString> lens() const override { return std::nullopt; }
    std::optional<float> fNumber() const override { return std::nullopt; }
    std::optional<float> apertureValue() const override { return std::nullopt; }
    std::optional<float> exposureTime() const override { return std::nullopt; }
    std::optional<float> exposureBias() const override { return std::nullopt; }
    std::optional<quint16> isoSpeed() const override { return std::nullopt; }
    std::optional<float> focalLength() const override { return std::nullopt; }
    std::optional<quint16> meteringMode() const override { return std::nullopt; }
    std::optional<quint16> flash() const override { return std::nullopt; }
    std::optional<quint32> whiteBalance() const override { return std::nullopt; }
    std::optional<quint16> lightSource() const override { return std::nullopt; }
    std::optional<quint16> exposureProgram() const override { return std::nullopt; }
    std::optional<quint16> orientation() const override { return m_orientation; }
    std::optional<QString> dateTime() const override { return std::nullopt; }
    std::optional<int> width() const override { return std::nullopt; }
    std::optional<int> height() const override { return std::nullopt; }
    QByteArray thumbnailData() const override { return QByteArray(); }
    std::optional<quint16> thumbnailOrientation() const override { return std::nullopt; }

private:
    std::optional<quint16> m_orientation;
};

// Holds a copy of the orientation, so changing the script later does not alter metadata already
// handed out.
class FakeMetadata : public IKMetadataReader
{
public:
    explicit FakeMetadata(std::optional<quint16> orientation)
        : m_orientation(orientation)
    {
    }
    std::unique_ptr<IKExifRecord> exifRecord() override
    {
        return std::make_unique<FakeRecord>(m_orientation);
    }

private:
    std::optional<quint16> m_orientation;
};

// Registers itself on construction, so even a reader that is never called appears in the log as an
// empty list. It serves animatedFrames until setModeB is called, then frames.
class FakeReader : public IKBitmapReader
{
public:
    explicit FakeReader(FakeKitScript &script)
        : m_script(script)
        , m_index(script.newReader())
    {
    }

    bool setStream(const std::shared_ptr<IKMemoryStream> &) override { return call("setStream"); }
    bool open(const QString &) override { return call("open"); }
    QString formatName() override
    {
        call("formatName");
        return m_script.formatName;
    }
    // A bool is logged as 1 or 0, for example "setModeA 1".
    bool setModeA(bool on) override { return call(QStringLiteral("setModeA %1").arg(on)); }
    bool size(int &width, int &height) override
    {
        call("size");
        // Only a negative side is invalid, so a scripted 0 x 0 is reported as success. On failure
        // width and height stay untouched.
        if (!m_script.size.isValid())
            return false;
        width = m_script.size.width();
        height = m_script.size.height();
        return true;
    }
    bool setDecodeSize(int width, int height) override
    {
        return call(QStringLiteral("setDecodeSize %1x%2").arg(width).arg(height));
    }
    bool setModeB(bool on) override
    {
        // The call itself switches the frame list, whatever its argument. The position is not
        // rewound: after one animated frame, the next read takes frames[1].
        m_general = true;
        return call(QStringLiteral("setModeB %1").arg(on));
    }
    std::unique_ptr<IKBitmap> readFrame() override
    {
        // Logged before the scripted exceptions, so a failed read still shows in the log. Out of
        // memory wins if both are set.
        call("readFrame");
        if (m_script.throwOutOfMemory)
            throw std::bad_alloc();
        if (m_script.throwOther)
            throw std::runtime_error("decoder broke");
        const QVector<QImage> &frames = m_general ? m_script.frames : m_script.animatedFrames;
        // Past the end each read gives null: two frames yield two bitmaps, then null from there
        // on.
        if (m_next >= frames.size())
            return nullptr;
        return std::make_unique<FakeBitmap>(frames.at(m_next++));
    }
    bool nextIconImage() override { return call("nextIconImage"); }
    int frameCount() override
    {
        call("frameCount");
        // Never below 1, so with no frames scripted a caller that loops over the count still makes
        // one read and gets null.
        return qMax(1, (m_general ? m_script.frames : m_script.animatedFrames).size());
    }
    bool setOption(int id, const IKVarValue &value) override
    {
        return call(QStringLiteral("setOption %1 %2").arg(id).arg(value.toBool()));
    }
    bool hasMetadata(int kind) override
    {
        call(QStringLiteral("hasMetadata %1").arg(kind));
        // The kind is logged but does not affect the answer.
        return m_script.orientation.has_value();
    }
    std::unique_ptr<IKMetadataReader> metadataReader() override
    {
        // Does not appear in the call log, and is not null even when no orientation is scripted.
        return std::make_unique<FakeMetadata>(m_script.orientation);
    }
    bool setModeC(bool on) override { return call(QStringLiteral("setModeC %1").arg(on)); }
    int lastErrorCode() const override { return 0; }
    QString lastErrorMessage() const override { return QString(); }

private:
    // Returns true so that a setter can log and report success in one expression.
    bool call(const QString &name)
    {
        m_script.record(m_index, name);
        return true;
    }

    FakeKitScript &m_script;
    int m_index;
    bool m_general = false;
    int m_next = 0;
};

class FakePlugins : public IKBitmapIOPluginMgr
{
public:
    explicit FakePlugins(FakeKitScript &script)
        : m_script(script)
    {
    }
    bool isRegistered(int codec) override { return codec == kHeicCodec && m_script.heicRegistered; }
    // Leaves heicRegistered alone, so isRegistered keeps giving the scripted answer even after a
    // successful registration.
    bool registerCodec(int codec) override { return codec == kHeicCodec && m_script.heicRegisters; }

private:
    FakeKitScript &m_script;
};

class FakeFactory : public IKBitmapFactory
{
public:
    explicit FakeFactory(FakeKitScript &script)
        : m_script(script)
    {
    }
    std::unique_ptr<IKBitmapReader> CreateBitmapReader() override
    {
        return std::make_unique<FakeReader>(m_script);
    }
    std::unique_ptr<IKVarValue> CreateVarValue() override
    {
        return std::make_unique<KitVarValue>();
    }
    std::shared_ptr<IKMemoryStream> CreateMemoryStream() override
    {
        // Streams and option values are the platform's own classes; only the reader, plug-in
        // manager, adapter and what they hand out are fakes.
        return std::make_shared<KitMemoryStream>();
    }
    std::unique_ptr<IKBitmapIOPluginMgr> CreateBitmapIOPluginMgr() override
    {
        return std::make_unique<FakePlugins>(m_script);
    }
    std::unique_ptr<IKBitmapAdapter> CreateBitmapAdapter() override
    {
        return std::make_unique<FakeAdapter>();
    }
    std::unique_ptr<IKAIOperation> CreateAIOperation() override { return nullptr; }

private:
    FakeKitScript &m_script;
};

} // namespace

// Checked at each call, so a test can take the kit away or bring it back between two calls.
std::unique_ptr<platform::IKBitmapFactory> FakePhotoKit::createBitmapFactory()
{
    if (m_script.factoryMissing)
        return nullptr;
    return std::make_unique<FakeFactory>(m_script);
}
