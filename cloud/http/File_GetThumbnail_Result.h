#pragma once

#include "cloud/http/HttpResultIf.h"
#include "cloud/http/ThumbnailFailInfo.h"

#include <QString>
#include <map>

// The thumbnail addresses of the asked files by file id, and the files the service refused.
// A key that is not a number counts as file 0.
class File_GetThumbnail_Result : public HttpResultIf
{
public:
    void parseJson() override;

    std::map<qint64, ThumbnailFailInfo> failed;
    std::map<qint64, QString> files_thumbnail_url;
};
