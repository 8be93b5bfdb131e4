#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// One cloud picture of the user.
class Files_Lists_Item_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 fileid = 0;
    QString fname;
    qint64 ctime = 0;
    qint64 mtime = 0;
    qint64 fsize = 0;
};
