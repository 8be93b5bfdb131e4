#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <QString>
#include <memory>
// Whether the user accepted the album service agreement: "agree" 1 means accepted.
class Album_Agree_Get_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 agree = 0;
};

using Album_Agree_Get_ResultPtr = std::shared_ptr<Album_Agree_Get_Result>;

Q_DECLARE_METATYPE(Album_Agree_Get_ResultPtr)
