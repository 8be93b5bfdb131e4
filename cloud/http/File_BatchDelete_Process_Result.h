#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// How far a batch deletion has come.
class File_BatchDelete_Process_Result : public HttpResultIf
{
public:
    void parseJson() override;

    bool done = false;
    int progress = 0;
    QString result;
};
