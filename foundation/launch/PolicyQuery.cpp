/*
 * Asks a local policy service for a setting by name and turns the reply into text or an integer. A
 * string query packs the name into a fixed-size little-endian message, exchanges it over the
 * platform's port and reads status, length and text back from the same buffer. The integer query
 * parses the text the string query returns. Failures come back as false or a sentinel, and the
 * reason stays in a per-thread error word that the thread's next connection overwrites, so read it
 * before asking again.
 */
#include "foundation/launch/PolicyQuery.h"

#include "platform/policy/PolicyPort.h"

#include <QtEndian>
#include <climits>

namespace corvolite {

const QString kLdpPortName = QStringLiteral("\\RPC Control\\LdpLpcPort");

namespace {
// Three 4-byte words come before the text. A request's name starts here too, since packLdpName is
// given byte 8 and puts its own length word first.
constexpr int kTextOffset = 12;
constexpr quint32 kIntegerReplyCapacity = 512;

thread_local quint32 t_policyError = PolicyErrorNone;

quint32 wordAt(const QByteArray &message, int offset)
{
    return qFromLittleEndian<quint32>(message.constData() + offset);
}

// Gives -1 for anything that is no digit in this base: 'a' is worked out as 10, which passes for
// base 16 but not for base 10.
int digitValue(QChar c, int base)
{
    const int digit = c.isDigit() ? c.digitValue()
        : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
        ? c.toLower().unicode() - 'a' + 10
        : -1;
    return digit < base ? digit : -1;
}

// Copies the reply's text as far as its terminating NUL; false when no NUL comes within the
// characters that may be read (the caller's room, the text's length, the end of the message).
bool copyReplyText(const QByteArray &message, quint32 byteLength, quint32 outCapacity, QString *out)
{
    // The message holds (296 - 12) / 2 = 142 characters of text, so the integer query's room of
    // 512 is never the limit that decides.
    const quint32 readable = quint32(kLdpMessageSize - kTextOffset) / 2;
    const quint32 limit = qMin(qMin(outCapacity, byteLength / 2), readable);
    QString text;
    for (quint32 i = 0; i < limit; ++i) {
        const char16_t c = qFromLittleEndian<char16_t>(message.constData() + kTextOffset + 2 * i);
        if (c == 0) {
            *out = text;
            return true;
        }
        text += QChar(c);
    }
    return false;
}

bool fail(quint32 error)
{
    setPolicyLastError(error);
    return false;
}
} // namespace

quint32 policyLastError()
{
    return t_policyError;
}

void setPolicyLastError(quint32 error)
{
    t_policyError = error;
}

// Reads leading digits and ignores what follows them, so "12abc" gives 12 and " -0x1F" gives -(1 *
// 16 + 15) = -31. A lone sign or "0x" has no digits and leaves value untouched.
bool parsePolicyInteger(const QString &text, int *value)
{
    int at = 0;
    while (at < text.size()
           && (text.at(at) == QLatin1Char(' ') || text.at(at) == QLatin1Char('\t')))
        ++at;
    const bool negative = at < text.size() && text.at(at) == QLatin1Char('-');
    if (negative || (at < text.size() && text.at(at) == QLatin1Char('+')))
        ++at;
    int base = 10;
    if (text.midRef(at, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        at += 2;
    }
    // Unsigned, so that too many digits wrap round instead of overflowing a signed int.
    quint32 result = 0;
    int digits = 0;
    for (; at < text.size() && digitValue(text.at(at), base) >= 0; ++at, ++digits)
        result = result * quint32(base) + quint32(digitValue(text.at(at), base));
    if (digits == 0)
        return false;
    *value = int(negative ? 0u - result : result);
    return true;
}

int ldpQueryInt(const QString &name)
{
    QString text;
    int value = 0;
    if (!ldpQueryString(kLdpQueryIntegerSetting, name, &text, kIntegerReplyCapacity)
        || !parsePolicyInteger(text, &value))
        return INT_MIN;
    return value;
}

bool packLdpName(char *field, const QString &name, int room)
{
    // The NUL counts: "ab" takes (2 + 1) * 2 = 6 bytes and 10 with the length word. A room of 288
    // therefore takes names of up to 141 characters.
    const quint32 byteLength = quint32(name.size() + 1) * 2;
    if (byteLength + 4 > quint32(room))
        return false;
    qToLittleEndian<quint32>(byteLength, field);
    for (int i = 0; i < name.size(); ++i)
        qToLittleEndian<char16_t>(name.at(i).unicode(), field + 4 + 2 * i);
    qToLittleEndian<char16_t>(0, field + 4 + 2 * name.size());
    return true;
}

bool ldpQueryString(quint32 queryId, const QString &name, QString *out, quint32 outCapacity)
{
    // Only a null name is refused here; an empty one goes out as a lone NUL.
    if (name.isNull() || !out)
        return fail(PolicyErrorInvalidParameter);
    QByteArray message(kLdpMessageSize, '\0');
    qToLittleEndian<quint32>(queryId, message.data());
    if (!packLdpName(message.data() + 8, name, kLdpNameRoom))
        return fail(PolicyErrorInsufficientBuffer);
    // Passes the buffer's size in; afterwards it is checked as the reply's length.
    quint32 length = kLdpMessageSize;
    if (!ldpExchange(&message, &length))
        return false;
    const quint32 byteLength = wordAt(message, 8);
    // The sum is made in 64 bits, because a huge byteLength would wrap in 32 and pass the test.
    if (length > quint32(kLdpMessageSize) || quint64(byteLength) + 8 > length)
        return fail(PolicyErrorBadLength);
    if (!copyReplyText(message, byteLength, outCapacity, out)) {
        // Text without its NUL is not handed out in part. The earlier failures leave out as the
        // caller had it.
        out->clear();
        return fail(PolicyErrorInsufficientBuffer);
    }
    return true;
}

bool ldpExchange(QByteArray *message, quint32 *length)
{
    // A negative status means no exchange took place, and ldpConnect has already stored the
    // reason.
    if (ldpConnect(message, length) < 0)
        return false;
    const quint32 status = wordAt(*message, 4);
    if (status != 0)
        return fail(status);
    return true;
}

// Each connection sets the policy error, so a status of 0 also clears what an earlier query left
// there.
std::int32_t ldpConnect(QByteArray *message, quint32 *length)
{
    const std::int32_t status
        = platform::PolicyPort::current().connectPort(kLdpPortName, message, length);
    if (status == platform::kPolicyPortObjectNameNotFound)
        setPolicyLastError(PolicyErrorServerDisabled);
    else if (status == platform::kPolicyPortConnectionRefused)
        setPolicyLastError(PolicyErrorConnectionRefused);
    else
        setPolicyLastError(quint32(status));
    return status;
}

} // namespace corvolite
