#pragma once

#include <QString>
#include <memory>

namespace platform {

class IKBitmap;
class IKMemoryStream;
class IKMetadataReader;
class IKVarValue;

// Reads one picture, from a file (open) or from bytes (setStream). The whole-file order is:
// open, setModeC(true), setModeB(false), setModeA(true); for camera RAW
// setOption(kRawPreviewOption) and setModeA(false); size; optionally setDecodeSize; frameCount;
// readFrame per frame.
//
// The modes:
//   A  true: the content decides how the picture is read; false: it is read as camera RAW.
//   B  true: frames come out as stored, without the container's own rotation; false: with it.
//   C  true: frames come out as 32-bit premultiplied ARGB; false: in the decoder's own format.
//
// A reader is used by one thread at a time.
class IKBitmapReader
{
public:
    // A bool option: camera RAW decodes its largest embedded preview instead of developing the
    // sensor data (which then happens at half size only when there is no preview).
    static constexpr int kRawPreviewOption = 26;
    static constexpr int kExifMetadata = 24;
    // The last error codes.
    static constexpr int kErrorNotOpened = 1;
    static constexpr int kErrorNotDecoded = 2;

    virtual ~IKBitmapReader() = default;

    virtual bool setStream(const std::shared_ptr<IKMemoryStream> &stream) = 0;
    // Only regular files are read; anything else fails without blocking.
    virtual bool open(const QString &path) = 0;
    // The picture's real format as a suffix in lower case; empty when it is not recognised.
    virtual QString formatName() = 0;
    virtual bool setModeA(bool on) = 0;
    // The stored picture's size; false when it cannot be told.
    virtual bool size(int &width, int &height) = 0;
    // Frames come out at this size (the decoder scales while decoding where it can).
    virtual bool setDecodeSize(int width, int height) = 0;
    virtual bool setModeB(bool on) = 0;
    // The next frame; null when it cannot be decoded.
    virtual std::unique_ptr<IKBitmap> readFrame() = 0;
    // Moves an icon file on to its next picture.
    virtual bool nextIconImage() = 0;
    // Negative when the picture cannot be read.
    virtual int frameCount() = 0;
    virtual bool setOption(int id, const IKVarValue &value) = 0;
    virtual bool hasMetadata(int kind) = 0;
    virtual std::unique_ptr<IKMetadataReader> metadataReader() = 0;
    virtual bool setModeC(bool on) = 0;
    // Why the last open or read failed: 0 and an empty text when nothing failed.
    virtual int lastErrorCode() const = 0;
    virtual QString lastErrorMessage() const = 0;
};

} // namespace platform
