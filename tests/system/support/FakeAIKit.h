/*
 * Plays the photo kit from one FakeAIScript that the test owns. The kit makes a factory, the
 * factory makes readers and operations, and a reader's frame is a bitmap; each holds a reference
 * to the same script, reads its answers there and notes its calls there. The script must therefore
 * outlive the kit and everything made from it. Answers are looked up at the moment of the call, so
 * a test can change them between two calls on the same client.
 */
#pragma once

#include "platform/photokit/IKAIOperation.h"
#include "platform/photokit/IKBitmap.h"
#include "platform/photokit/IKBitmapAdapter.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapIOPluginMgr.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/IKMetadataReader.h"
#include "platform/photokit/IKVarValue.h"
#include "platform/photokit/KitScoreArray.h"
#include "platform/photokit/PhotoKitLibrary.h"

#include <QSize>
#include <QStringList>
#include <QVector>

// What the fake kit answers and what it was asked, in order. One thread.
struct FakeAIScript
{
    bool factoryMissing = false;
    // The size a frame gets when readFrame() makes it; a later change does not reach bitmaps
    // already handed out.
    QSize pictureSize { 224, 224 };
    // When false, open() still succeeds: readFrame() returns null and the error code becomes 2.
    bool decodes = true;
    int dimensions = 1;
    QVector<float> scores;
    // Holds the reader's and the bitmaps' calls only; classifications and initialisations have
    // their own fields below.
    QStringList calls;
    int classifyCalls = 0;
    QList<int> initialisedTypes;
};

class FakeAIBitmap : public platform::IKBitmap
{
public:
    FakeAIBitmap(FakeAIScript &script, QSize size)
        : m_script(script)
        , m_size(size)
    {
    }
    bool isEmpty() const override { return false; }
    int dotsPerMeterX() const override { return 3780; }
    int dotsPerMeterY() const override { return 3780; }
    bool size(int &width, int &height) const override
    {
        width = m_size.width();
        height = m_size.height();
        return true;
    }
    // The copy takes the current size, so a conversion after a Scale() keeps the scaled size, and
    // the copy writes to the same record.
    std::unique_ptr<platform::IKBitmap> ConvertToFormat(int format, int) const override
    {
        m_script.calls.append(QStringLiteral("convert %1").arg(format));
        return std::make_unique<FakeAIBitmap>(m_script, m_size);
    }
    // Changes this bitmap in place. The text is matched literally by the tests, for example "scale
    // 224x224 1" for width, height and mode; the last argument is not recorded.
    bool Scale(int width, int height, int mode, int) override
    {
        m_script.calls.append(QStringLiteral("scale %1x%2 %3").arg(width).arg(height).arg(mode));
        m_size = QSize(width, height);
        return true;
    }

private:
    FakeAIScript &m_script;
    QSize m_size;
};

class FakeAIReader : public platform::IKBitmapReader
{
public:
    explicit FakeAIReader(FakeAIScript &script)
        : m_script(script)
    {
    }
    bool setStream(const std::shared_ptr<platform::IKMemoryStream> &) override { return false; }
    // The path is neither opened nor recorded, so tests may name files that do not exist.
    bool open(const QString &) override { return note(QStringLiteral("open")); }
    QString formatName() override { return QString(); }
    bool setModeA(bool on) override { return note(QStringLiteral("setModeA %1").arg(on)); }
    bool size(int &, int &) override { return false; }
    // Refuses and leaves no record: a client that limits the picture size has to scale the frame
    // it gets from readFrame().
    bool setDecodeSize(int, int) override { return false; }
    bool setModeB(bool on) override { return note(QStringLiteral("setModeB %1").arg(on)); }
    std::unique_ptr<platform::IKBitmap> readFrame() override
    {
        note(QStringLiteral("readFrame"));
        if (!m_script.decodes)
            return nullptr;
        return std::make_unique<FakeAIBitmap>(m_script, m_script.pictureSize);
    }
    bool nextIconImage() override { return false; }
    int frameCount() override { return 1; }
    bool setOption(int, const platform::IKVarValue &) override { return false; }
    bool hasMetadata(int) override { return false; }
    std::unique_ptr<platform::IKMetadataReader> metadataReader() override { return nullptr; }
    bool setModeC(bool) override { return false; }
    int lastErrorCode() const override { return m_script.decodes ? 0 : 2; }
    QString lastErrorMessage() const override { return QStringLiteral("scripted"); }

private:
    // Returns true so that a recorded call can also be the successful answer. A bool in the text
    // becomes 1 or 0, as in "setModeB 0".
    bool note(const QString &call)
    {
        m_script.calls.append(call);
        return true;
    }
    FakeAIScript &m_script;
};

class FakeAIOperation : public platform::IKAIOperation
{
public:
    explicit FakeAIOperation(FakeAIScript &script)
        : m_script(script)
    {
    }
    // The callback is dropped, so initialisation starts here but never completes by itself; a test
    // that needs the completion calls OnComplete() on the client.
    bool Initialize(int appType, platform::IKPhotoKitAICallback *) override
    {
        m_script.initialisedTypes.append(appType);
        return true;
    }
    // The 3 is the array's lower bound: the second score sits at index 4 and must still come out
    // as code 1, which catches a client that returns the raw index.
    std::unique_ptr<platform::KitScoreArray> Classify(const platform::IKBitmap &) override
    {
        ++m_script.classifyCalls;
        return std::make_unique<platform::KitScoreArray>(m_script.dimensions, 3, m_script.scores);
    }

private:
    FakeAIScript &m_script;
};

class FakeAIFactory : public platform::IKBitmapFactory
{
public:
    explicit FakeAIFactory(FakeAIScript &script)
        : m_script(script)
    {
    }
    std::unique_ptr<platform::IKBitmapReader> CreateBitmapReader() override
    {
        return std::make_unique<FakeAIReader>(m_script);
    }
    std::unique_ptr<platform::IKVarValue> CreateVarValue() override { return nullptr; }
    std::shared_ptr<platform::IKMemoryStream> CreateMemoryStream() override { return nullptr; }
    std::unique_ptr<platform::IKBitmapIOPluginMgr> CreateBitmapIOPluginMgr() override
    {
        return nullptr;
    }
    std::unique_ptr<platform::IKBitmapAdapter> CreateBitmapAdapter() override { return nullptr; }
    std::unique_ptr<platform::IKAIOperation> CreateAIOperation() override
    {
        return std::make_unique<FakeAIOperation>(m_script);
    }

private:
    FakeAIScript &m_script;
};

class FakeAIKit : public platform::PhotoKitLibrary
{
public:
    explicit FakeAIKit(FakeAIScript &script)
        : m_script(script)
    {
    }
    std::unique_ptr<platform::IKBitmapFactory> createBitmapFactory() override
    {
        if (m_script.factoryMissing)
            return nullptr;
        return std::make_unique<FakeAIFactory>(m_script);
    }

private:
    FakeAIScript &m_script;
};
