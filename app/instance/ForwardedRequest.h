#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The request that a second launch hands to the running window: one text of "-key=value"
// options and the quoted first file, sent as UTF-16 with its terminating zero unit.
namespace ForwardedRequest {

// The message tag of the hand-over.
constexpr quint32 kTag = 0x1010;

// Options in the table's iteration order, each after a blank unless it is the first; then a
// blank and the file in double quotes when there is one. Keys and values go unquoted.
QString buildText(const QHash<QString, QString> &options, const QString &firstFile);

// The text as UTF-16LE with the terminating zero: (units + 1) x 2 bytes.
QByteArray encode(const QString &text);

// The text of the bytes up to the first zero unit; a trailing odd byte is ignored.
QString decode(const QByteArray &bytes);

} // namespace ForwardedRequest
