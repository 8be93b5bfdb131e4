#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>

// One cloud album as the album list names it.
struct Album_Lists_Item_Result
{
    QJsonValue value;
    bool flag = false;
    qint64 albumid = 0;
    qint64 fileid = 0;
    qint64 filenum = 0;
    QString name;
};

// The user's cloud albums: the total and the albums in reply order.
class Album_Lists_Result : public HttpResultIf
{
public:
    void parseJson() override { }

    qint64 total = 0;
    QList<Album_Lists_Item_Result> items;
};

using Album_Lists_ResultPtr = std::shared_ptr<Album_Lists_Result>;

Q_DECLARE_METATYPE(Album_Lists_Item_Result)
Q_DECLARE_METATYPE(Album_Lists_ResultPtr)
