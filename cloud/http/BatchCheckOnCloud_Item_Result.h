#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// The answer for one file of the check whether files are in the cloud already.
class BatchCheckOnCloud_Item_Result : public HttpResultIf
{
public:
    void parseJson() override;

    QString result;
    QString fname;
    QString fsha;
};
