#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QList>
#include <QString>

// One file of a page of all cloud pictures.
struct Files_Lists_Item_Result
{
    qint64 fileid = 0;
    QString fname;
    qint64 ctime = 0;
    qint64 mtime = 0;
    qint64 fsize = 0;
};

// One page of all cloud pictures of the account: the account's total and the page's files.
class Files_Lists_Result : public HttpResultIf
{
public:
    void parseJson() override { }

    qint64 total = 0;
    QList<Files_Lists_Item_Result> items;
};

using Files_Lists_ResultPtr = std::shared_ptr<Files_Lists_Result>;

Q_DECLARE_METATYPE(Files_Lists_ResultPtr)
