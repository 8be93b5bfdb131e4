#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QList>
#include <QString>

// One picture of a page of a cloud album.
struct Album_Photos_Item_Result
{
    qint64 albumid = 0;
    qint64 fileid = 0;
    QString fname;
    qint64 fsize = 0;
    qint64 mtime = 0;
    qint64 ctime = 0;
};

// One page of a cloud album: the album's total and the page's pictures.
class Album_Photos_Result : public HttpResultIf
{
public:
    void parseJson() override { }

    qint64 total = 0;
    QList<Album_Photos_Item_Result> items;
};

using Album_Photos_ResultPtr = std::shared_ptr<Album_Photos_Result>;

Q_DECLARE_METATYPE(Album_Photos_ResultPtr)
