#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One hit of the file search, as the search add-on hands it over: the only type that crosses the
// add-on's library boundary. Queued signals carry lists of hits under the name
// "QList<KSearchResultInfo>", which both sides register.
struct KSearchResultInfo
{
    QString path;
    qint64 size = 0;
    // Seconds since the epoch.
    qint64 mtime = 0;
};

Q_DECLARE_METATYPE(KSearchResultInfo)
Q_DECLARE_METATYPE(QList<KSearchResultInfo>)

inline void registerSearchResultMetaTypes()
{
    qRegisterMetaType<KSearchResultInfo>("KSearchResultInfo");
    qRegisterMetaType<QList<KSearchResultInfo>>("QList<KSearchResultInfo>");
}
