#pragma once

#include "gen-cpp/sorrel_types.h"

#include <QMap>
#include <QMetaType>
#include <QString>

// The cloud client's records under the names that answer slots and event signals spell them
// with: a slot is found by the text of its signature, so the names must be these.
using SorrelIpcArg = ovra::sorrel::SorrelIpcArg;
using SorrelIpcResult = ovra::sorrel::SorrelIpcResult;
using FileThumbnailEntry = ovra::sorrel::FileThumbnailEntry;
using GetFileThumbnailResult = ovra::sorrel::GetFileThumbnailResult;
using NotifyShowtTransDeatilArg = ovra::sorrel::NotifyShowtTransDeatilArg;
using NotifyFileThumbnailArg = ovra::sorrel::NotifyFileThumbnailArg;
using NotifyPackageEventArg = ovra::sorrel::NotifyPackageEventArg;
using NotifyFileStateListArg = ovra::sorrel::NotifyFileStateListArg;
// The answer to a call made with a list of texts: named values.
using KRpcResponse = QMap<QString, QString>;

Q_DECLARE_METATYPE(ovra::sorrel::SorrelIpcArg)
Q_DECLARE_METATYPE(ovra::sorrel::SorrelIpcResult)
Q_DECLARE_METATYPE(ovra::sorrel::GetFileThumbnailResult)
Q_DECLARE_METATYPE(ovra::sorrel::NotifyShowtTransDeatilArg)
Q_DECLARE_METATYPE(ovra::sorrel::NotifyFileThumbnailArg)
Q_DECLARE_METATYPE(ovra::sorrel::NotifyPackageEventArg)
Q_DECLARE_METATYPE(ovra::sorrel::NotifyFileStateListArg)

namespace sorrelrecords {

// Registers the records and KRpcResponse by the names above; safe to call more than once.
void registerMetaTypes();

} // namespace sorrelrecords
