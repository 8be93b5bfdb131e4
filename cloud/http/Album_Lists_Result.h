#pragma once

#include "cloud/http/Album_Lists_Item_Result.h"
#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <memory>
#include <vector>

// The user's cloud albums: the total and one page of albums in reply order.
class Album_Lists_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 total = 0;
    std::vector<Album_Lists_Item_Result> items;
};

using Album_Lists_ResultPtr = std::shared_ptr<Album_Lists_Result>;

Q_DECLARE_METATYPE(Album_Lists_ResultPtr)
