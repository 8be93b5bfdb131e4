#pragma once

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

// What the photo-tool add-on is asked to do, handed to its "StartPhotoToolApp" by pointer. The
// add-on is built against this same header, so the layout is one definition on both sides.
struct PhotoToolRequest
{
    qint32 kind = 0;
    QString source;
    QString text1;
    QString text2;
    QString filePath;
    QString text3;
    QString text4;
    QImage picture;
    QMap<QString, QVariant> ordered;
    bool flag = true;
    QMap<QString, QVariant> extra;
    QMap<QString, QVariant> parameters;
    QString action;
    QPointer<QWidget> parent;
    QPointer<QObject> second;
};
