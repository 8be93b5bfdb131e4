#pragma once

#include "platform/suite/AugurConfigSource.h"

// The remote configuration kept in a local JSON file: an object whose members are positions,
// each an array of configuration objects ({"photo_start": [{"hit": "1"}]}). A missing file or
// position answers with no objects; a file that is not such a document answers AugurFailed.
class FileAugurConfigSource : public AugurConfigSource
{
public:
    explicit FileAugurConfigSource(const QString &path);

    AugurAnswer answer(const QString &resourceCode, const QString &position,
                       const QVariantMap &params) override;

    // "corebin/augurconfig.json" below the suite's install root (user's setting, else machine's);
    // empty when no install root is set.
    static QString defaultPath();

private:
    QString m_path;
};
