#pragma once

#include "cloud/ipc/SorrelRecords.h"

#include <QMetaType>
#include <QString>
#include <functional>

// What the cloud manager does with the answer of one cloud-client call; kept in a QVariant
// among the manager's request contexts until the answer comes.
using FuncSorrelIpcCallback
    = std::function<void(bool ok, const QString &callId, const SorrelIpcResult &result)>;

Q_DECLARE_METATYPE(FuncSorrelIpcCallback)
