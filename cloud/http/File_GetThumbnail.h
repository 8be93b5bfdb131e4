#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>
#include <vector>

// Asks the thumbnail addresses of cloud files; "file_ids" once per id, "max_edge" last.
class File_GetThumbnail : public HttpReqGet
{
public:
    QString apiPath() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    std::vector<qint64> fileIds;
    qint64 maxEdge = 0;
};
