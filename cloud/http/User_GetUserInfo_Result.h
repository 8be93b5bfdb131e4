#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// The user's ids in the cloud and the state of the move of the old data.
class User_GetUserInfo_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 folder_id = 0;
    qint64 group_id = 0;
    qint64 user_id = 0;
    bool have_migrated = false;
    bool migrate_finished = false;
};
