#pragma once

#include "platform/suite/AugurStatus.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// What the remote-configuration service answers for one position.
struct AugurAnswer
{
    AugurStatus status = AugurOk;
    QList<QJsonObject> configs;
};

// Where the remote configuration comes from. The product reads a local file
// (FileAugurConfigSource); tests install a source with the answers they need. Called on the
// requesting thread.
class AugurConfigSource
{
public:
    virtual ~AugurConfigSource() = default;
    virtual AugurAnswer answer(const QString &resourceCode, const QString &position,
                               const QVariantMap &params)
        = 0;
};
