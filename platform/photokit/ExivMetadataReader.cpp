/*
 * Parses EXIF tags with Exiv2 and keeps them as shared constant data. Both factories run the
 * one-time set-up first, parse inside a try block and finish in readerOf, which turns an empty tag
 * set into null. Records made by a reader share its tags instead of copying them.
 */
#include "platform/photokit/ExivMetadataReader.h"

#include "platform/photokit/ExivExifRecord.h"

#include <exiv2/exiv2.hpp>
#include <mutex>

namespace platform {

namespace {

// Made on first use, so the mutex exists whenever the toolkit asks for it, whatever the order of
// static initialisation.
std::mutex &xmpToolkitMutex()
{
    static std::mutex mutex;
    return mutex;
}

void lockXmpToolkit(void *, bool lock)
{
    if (lock)
        xmpToolkitMutex().lock();
    else
        xmpToolkitMutex().unlock();
}

// Exiv2's XMP toolkit must be set up once before threads parse pictures, and serialised after;
// its warnings about odd files would go to stderr.
void setUpExiv2()
{
    static std::once_flag once;
    // Threads that arrive during the set-up wait here until it is finished, so none parses with it
    // half done.
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmpToolkit, nullptr);
    });
}

std::unique_ptr<ExivMetadataReader> readerOf(Exiv2::ExifData data)
{
    if (data.empty())
        return nullptr;
    return std::make_unique<ExivMetadataReader>(
        std::make_shared<const Exiv2::ExifData>(std::move(data)));
}

} // namespace

std::unique_ptr<ExivMetadataReader> ExivMetadataReader::fromFile(const QByteArray &bytes)
{
    setUpExiv2();
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
        if (!image.get())
            return nullptr;
        image->readMetadata();
        // exifData() refers into the image, which ends with this block; readerOf takes its
        // argument by value and so gets a copy.
        return readerOf(image->exifData());
    } catch (const std::exception &) {
        return nullptr;
    }
}

std::unique_ptr<ExivMetadataReader> ExivMetadataReader::fromTiffBlock(const QByteArray &block)
{
    setUpExiv2();
    try {
        Exiv2::ExifData data;
        // The block must begin with the TIFF header itself, without an "Exif" marker in front.
        Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte *>(block.constData()),
                                  uint32_t(block.size()));
        return readerOf(std::move(data));
    } catch (const std::exception &) {
        return nullptr;
    }
}

ExivMetadataReader::ExivMetadataReader(std::shared_ptr<const Exiv2::ExifData> data)
    : m_data(std::move(data))
{
}

std::unique_ptr<IKExifRecord> ExivMetadataReader::exifRecord()
{
    return std::make_unique<ExivExifRecord>(m_data);
}

} // namespace platform
