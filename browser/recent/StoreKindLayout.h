#pragma once

#include <QString>
#include <QStringList>

// The table a store of one kind keeps: its name and its columns (declared without types). A
// kind without a layout gets no table.
struct StoreKindLayout
{
    // Empty for kind 5, whose table is named like its file.
    QString table;
    QStringList columns;
    // Kind 5 names its file by the store name itself, every other kind by the name's hash.
    bool hashesFileName = true;

    static StoreKindLayout forKind(int kind);
    static constexpr int kRecentPictures = 0;
};
