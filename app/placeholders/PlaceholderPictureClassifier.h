#pragma once

#include "browser/pictures/PictureClassifier.h"

// Placeholder for the local picture classification service until it is built: nothing is
// classified, so a picture-type filter on the recent page keeps no picture.
class PlaceholderPictureClassifier : public PictureClassifier
{
    Q_OBJECT

public:
    using PictureClassifier::PictureClassifier;

    QString classifyFolderAsync(const QStringList &paths, bool uploadedOnly,
                                const QString &userId) override;
    int classifyCodeToGroup(int code) const override;
};
