#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// The task that deletes the cloud files.
class File_BatchDelete_Result : public HttpResultIf
{
public:
    void parseJson() override;

    QString taskid;
};
