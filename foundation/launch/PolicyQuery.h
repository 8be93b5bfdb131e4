#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Settings asked by name from the suite's local policy service over its port. Each call has its
// own message and connection, so any thread may ask. Failures leave their reason in the
// calling thread's policy error (the service's own codes, or the ones below).

namespace corvolite {

constexpr quint32 kLdpQueryIntegerSetting = 12;
constexpr int kLdpMessageSize = 296;
constexpr int kLdpNameRoom = 288; // the name's byte length and the 4 bytes before it fit here
extern const QString kLdpPortName; // "\RPC Control\LdpLpcPort"

// The reasons a query fails on this side (Win32 codes, as the service speaks them).
enum PolicyError : quint32 {
    PolicyErrorNone = 0,
    PolicyErrorBadLength = 24,
    PolicyErrorInvalidParameter = 87,
    PolicyErrorInsufficientBuffer = 122,
    PolicyErrorConnectionRefused = 1225,
    PolicyErrorServerDisabled = 1341,
};

quint32 policyLastError();
void setPolicyLastError(quint32 error);

// The setting's integer (decimal, or hexadecimal after "0x"); INT_MIN when the query fails or
// the text is not a number.
int ldpQueryInt(const QString &name);
// The setting's text into out, at most outCapacity characters with the terminating NUL. A null
// name is refused.
bool ldpQueryString(quint32 queryId, const QString &name, QString *out, quint32 outCapacity);

// Writes the name's byte length (NUL included) at field and the UTF-16 name after it; false
// when it does not fit in room bytes (the length word included).
bool packLdpName(char *field, const QString &name, int room);
// One exchange; false on a failed connection or a reply whose status is not 0.
bool ldpExchange(QByteArray *message, quint32 *length);
// The connection's status; the policy error mirrors it.
std::int32_t ldpConnect(QByteArray *message, quint32 *length);

// The integer of a setting's text as the service's clients read it; false when it has none.
bool parsePolicyInteger(const QString &text, int *value);

} // namespace corvolite
