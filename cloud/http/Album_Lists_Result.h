#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QList>
#include <QString>

// One cloud album of the album list.
struct Album_Lists_Item_Result
{
    qint64 albumid = 0;
    qint64 fileid = 0;
    qint64 filenum = 0;
    QString name;
};

// The user's cloud albums: the total and the albums in reply order.
class Album_Lists_Result : public HttpResultIf
{
public:
    qint64 total = 0;
    QList<Album_Lists_Item_Result> items;
};

using Album_Lists_ResultPtr = QSharedPointer<Album_Lists_Result>;

Q_DECLARE_METATYPE(Album_Lists_ResultPtr)
