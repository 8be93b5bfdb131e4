#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// How the move of the old device backup went.
class DevicePhotos_BactchMove_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 state = 0;
};
