#pragma once

#include "cloud/http/HttpResultIf.h"

// Whether the user's cloud album space is ready: the service's "state", kept to its low 32 bits.
class Album_Init_Result : public HttpResultIf
{
public:
    void parseJson() override;

    int state = 0;
};
