#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

// One picture as the picture panels show it: what a grid cell reports when its selection
// changes.
struct FuncGuidePictureInfo
{
    QString path;
    QString name;
    QImage image;
    int width = 0;
    int height = 0;
    qint64 fileSize = 0;
    // "yyyy-MM-dd"; empty when unknown.
    QString createdDate;
    bool uploaded = false;
};

Q_DECLARE_METATYPE(FuncGuidePictureInfo)
