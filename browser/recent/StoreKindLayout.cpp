/*
 * Maps a store's kind number to the table name, column list and file-naming rule it uses, building
 * a new value on each call.
 */
#include "browser/recent/StoreKindLayout.h"

StoreKindLayout StoreKindLayout::forKind(int kind)
{
    // Shared by kinds 0 and 4, whose layouts differ only in the table name.
    const QStringList recent = { QStringLiteral("imgPath"), QStringLiteral("showTime"),
                                 QStringLiteral("createTime"), QStringLiteral("modifyTime") };
    switch (kind) {
    case kRecentPictures:
        return { QStringLiteral("RecentOpenList"), recent, true };
    case 2:
        return { QStringLiteral("FolderOpenNum"),
                 { QStringLiteral("path"), QStringLiteral("showTime"),
                   QStringLiteral("todayOpenNum") },
                 true };
    case 3:
        return { QStringLiteral("FolderOpenTime"),
                 { QStringLiteral("path"), QStringLiteral("firstTime"),
                   QStringLiteral("secondTime"), QStringLiteral("thirdTime"),
                   QStringLiteral("openCount") },
                 true };
    case 4:
        return { QStringLiteral("RecentPicOpenInfo"), recent, true };
    case 5:
        return { QString(),
                 { QStringLiteral("imgPath"), QStringLiteral("createTime"),
                   QStringLiteral("modifyTime") },
                 false };
    // Kind 1, for one, lands here, with no table name and no columns. Kind 5 also has an empty
    // name, so the name alone does not tell the two apart.
    default:
        return {};
    }
}
