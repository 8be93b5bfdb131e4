// The local policy service's reply to a setting query. The first byte picks how the connection
// ends, the second the caller's room for the text; the rest is what the service sent back, put
// in the message block the way the real port does (the block keeps its size, an over-long reply
// is reported one byte longer than the block).

#include "foundation/launch/PolicyQuery.h"
#include "platform/policy/PolicyPort.h"

#include <cstdint>

namespace {

class ReplayedPort : public platform::PolicyPort
{
public:
    std::int32_t connectPort(const QString &, QByteArray *message, quint32 *replyLength) override
    {
        static const std::int32_t kStatuses[]
            = { platform::kPolicyPortSuccess, platform::kPolicyPortObjectNameNotFound,
                platform::kPolicyPortConnectionRefused, platform::kPolicyPortIoTimeout };
        const std::int32_t status = kStatuses[m_status % 4];
        if (status != platform::kPolicyPortSuccess)
            return status;
        if (m_reply.isEmpty())
            return platform::kPolicyPortConnectionRefused;
        const QByteArray reply = m_reply.left(message->size() + 1);
        *replyLength = quint32(reply.size());
        message->replace(0, qMin(reply.size(), message->size()), reply.left(message->size()));
        return status;
    }

    quint8 m_status = 0;
    QByteArray m_reply;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    ReplayedPort port;
    port.m_status = data[0];
    port.m_reply = QByteArray(reinterpret_cast<const char *>(data) + 2, int(size - 2));
    platform::PolicyPort::setCurrent(&port);
    QString text;
    corvolite::ldpQueryString(corvolite::kLdpQueryIntegerSetting, QStringLiteral("DVFES"), &text,
                              data[1]);
    corvolite::ldpQueryInt(QStringLiteral("VerifyFileHash"));
    platform::PolicyPort::setCurrent(nullptr);
    return 0;
}
