#pragma once

#include "browser/pictures/UploadCheck.h"

// Placeholder for the cloud's upload records until they are built: no picture is known to be
// uploaded, so a backup filter on the recent page keeps no picture.
class PlaceholderUploadCheck : public UploadCheck
{
    Q_OBJECT

public:
    using UploadCheck::UploadCheck;

    QString checkUploadedAsync(const QString &userId, const QStringList &paths) override;
};
