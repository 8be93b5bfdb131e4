#pragma once

#include "cloud/http/BatchCheckOnCloud_Item_Result.h"
#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <memory>
#include <vector>

// The service's answer for each file of a check whether files are in the cloud already.
class BatchCheckOnCloud_Result : public HttpResultIf
{
public:
    void parseJson() override;

    std::vector<BatchCheckOnCloud_Item_Result> items;
};
