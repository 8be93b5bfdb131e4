#pragma once

#include "cloud/http/Album_Photos_Item_Result.h"
#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <memory>
#include <vector>

// One page of a cloud album: the album's total and the page's pictures.
class Album_Photos_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 total = 0;
    std::vector<Album_Photos_Item_Result> items;
};

using Album_Photos_ResultPtr = std::shared_ptr<Album_Photos_Result>;

Q_DECLARE_METATYPE(Album_Photos_ResultPtr)
