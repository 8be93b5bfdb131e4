#pragma once

#include "cloud/http/HttpReqIf.h"

#include <QByteArray>

// A call of the album service made with POST; its values travel in a compact JSON body.
class HttpReqPost : public HttpReqIf
{
public:
    int method() const override { return Post; }
    // Empty for a call without body.
    virtual QByteArray buildBody() const = 0;
};
