#pragma once

#include "foundation/helpers/PhotoAppInfo.h"

#include <QList>
#include <QString>

// One group of the app center: its translated name, its icon and its entries in document order.
// The entries of the app list's "default" section form a last group without name and icon.
struct PhotoAppGroup
{
    QString name;
    QString icon;
    QList<PhotoAppInfo> apps;
};
