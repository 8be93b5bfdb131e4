#pragma once

#include "cloud/http/Files_Lists_Item_Result.h"
#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <memory>
#include <vector>

// One page of all cloud pictures of the user: the total and the page's files.
class Files_Lists_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 total = 0;
    std::vector<Files_Lists_Item_Result> items;
};

using Files_Lists_ResultPtr = std::shared_ptr<Files_Lists_Result>;

Q_DECLARE_METATYPE(Files_Lists_ResultPtr)
