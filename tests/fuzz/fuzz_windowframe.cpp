// What a process on the machine sends to the running window's socket: the frame header, then
// the forwarded request that the window decodes and splits into switches and files.

#include "app/instance/ForwardedRequest.h"
#include "foundation/settings/CommandLineParsing.h"
#include "platform/window/WindowMessageFrame.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    quint32 tag = 0;
    quint32 byteCount = 0;
    if (!platform::WindowMessageFrame::decodeHeader(
            bytes.left(platform::WindowMessageFrame::kHeaderBytes), &tag, &byteCount)
        || byteCount > platform::WindowMessageFrame::kMaxPayloadBytes)
        return 0;
    const QString text = ForwardedRequest::decode(
        bytes.mid(platform::WindowMessageFrame::kHeaderBytes, int(byteCount)));
    // What was decoded encodes to bytes that decode to it again.
    if (ForwardedRequest::decode(ForwardedRequest::encode(text)) != text)
        std::abort();
    QHash<QString, QString> switches;
    QStringList files;
    MultiHelper::parseCommandLine(text, &switches, &files);
    return 0;
}
