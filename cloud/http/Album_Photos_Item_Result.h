#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// One picture of a cloud album.
class Album_Photos_Item_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 albumid = 0;
    qint64 fileid = 0;
    QString fname;
    qint64 fsize = 0;
    qint64 mtime = 0;
    qint64 ctime = 0;
};
