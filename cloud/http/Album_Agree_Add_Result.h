/*
 * Carries the recorded consent as fields that hold zeros and empty texts until parseJson finds a
 * JSON object.
 */
#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <QString>
#include <memory>
// The consent the service recorded.
class Album_Agree_Add_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 userid = 0;
    QString name;
    QString source;
    QString version;
    qint64 ctime = 0;
};

using Album_Agree_Add_ResultPtr = std::shared_ptr<Album_Agree_Add_Result>;

// Lets the shared pointer travel inside a QVariant.
Q_DECLARE_METATYPE(Album_Agree_Add_ResultPtr)
