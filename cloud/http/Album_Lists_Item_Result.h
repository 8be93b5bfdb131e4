#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <QString>

// One cloud album: its id, the cover file, the number of pictures and the name.
class Album_Lists_Item_Result : public HttpResultIf
{
public:
    void parseJson() override;

    qint64 albumid = 0;
    qint64 fileid = 0;
    qint64 filenum = 0;
    QString name;
};

Q_DECLARE_METATYPE(Album_Lists_Item_Result)
