#pragma once

#include "cloud/http/HttpReqIf.h"

// A call of the album service made with GET; its values travel in the query.
class HttpReqGet : public HttpReqIf
{
public:
    int method() const override { return Get; }
};
