/*
 * Turns a token back into the picture list: Base64 to JSON, JSON to a block name and a size, then
 * that many bytes of the shared block to text. A step that fails ends the read with false, and
 * pathList is written only after the last one succeeds.
 */
#include "app/handover/PvIpcCExchange.h"

#include "platform/memory/SharedBlock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

PvIpcCExchange::PvIpcCExchange(QObject *parent)
    : QObject(parent)
{
}

bool PvIpcCExchange::readToken(const QString &token, QString *pathList)
{
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromBase64(token.toLatin1()));
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    // A size that is no whole byte count within a block (1e12, -1, 2.5) would otherwise read
    // as 0 and pass as an empty list.
    const QJsonValue sizeValue = object.value(QStringLiteral("size"));
    const double size = sizeValue.isDouble() ? sizeValue.toDouble() : 0.0;
    if (size < 0 || size > double(platform::SharedBlock::kBlockSize) || std::floor(size) != size)
        return false;
    // The name is Base64 inside the JSON as well, so it needs a second decoding.
    const QString mappingName = QString::fromUtf8(
        QByteArray::fromBase64(object.value(QStringLiteral("photoid")).toString().toLatin1()));
    platform::SharedBlock block;
    QByteArray bytes;
    if (!block.open(mappingName) || !block.read(qint64(size), &bytes))
        return false;
    // A null pathList is allowed; the token is then only tested.
    if (pathList)
        *pathList = QString::fromUtf8(bytes);
    return true;
}
