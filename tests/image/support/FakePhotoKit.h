#pragma once

#include "platform/photokit/PhotoKitLibrary.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <optional>

// What the fake photo-kit layer answers, and the calls each of its readers received (one list
// per reader, in the order the readers were made).
struct FakeKitScript
{
    bool factoryMissing = false;
    QString formatName;
    QSize size { -1, -1 };
    // Frames of readers told setModeB (the general loader), and of the others.
    QVector<QImage> frames;
    QVector<QImage> animatedFrames;
    bool throwOutOfMemory = false;
    bool throwOther = false;
    bool heicRegistered = true;
    bool heicRegisters = true;
    std::optional<quint16> orientation;

    // Back to a layer that answers nothing, with no calls recorded.
    void reset();
    QList<QStringList> readerCalls() const;
    void record(int reader, const QString &call);
    int newReader();

private:
    mutable QMutex m_lock;
    QList<QStringList> m_readerCalls;
};

class FakePhotoKit : public platform::PhotoKitLibrary
{
public:
    explicit FakePhotoKit(FakeKitScript &script)
        : m_script(script)
    {
    }
    std::unique_ptr<platform::IKBitmapFactory> createBitmapFactory() override;

private:
    FakeKitScript &m_script;
};
