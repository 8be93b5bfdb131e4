#pragma once

#include "foundation/services/UploadCheck.h"

// Placeholder for the cloud's upload records until they are built: no picture is known to be
// uploaded or cached, so a backup filter keeps no picture and the uploaded-only classification
// classifies none.
class PlaceholderUploadCheck : public UploadCheck
{
    Q_OBJECT

public:
    using UploadCheck::UploadCheck;

    QString checkUploadedAsync(const QString &userId, const QStringList &paths) override;
    QList<bool> uploadCachedFlags(const QString &userId, const QStringList &paths) override;
};
