#pragma once

#include "cloud/http/HttpResultIf.h"

// The result of calls whose reply carries nothing the program reads.
class Empty_Result : public HttpResultIf
{
public:
    void parseJson() override { }
};
