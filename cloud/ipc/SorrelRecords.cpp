/*
 * Registers the record types with Qt under their short names. Q_DECLARE_METATYPE spells them with
 * their namespace, whereas a queued or by-name call looks an argument type up by the text in the
 * slot's signature.
 */
#include "cloud/ipc/SorrelRecords.h"

namespace sorrelrecords {

void registerMetaTypes()
{
    qRegisterMetaType<SorrelIpcArg>("SorrelIpcArg");
    qRegisterMetaType<SorrelIpcResult>("SorrelIpcResult");
    qRegisterMetaType<GetFileThumbnailResult>("GetFileThumbnailResult");
    qRegisterMetaType<NotifyShowtTransDeatilArg>("NotifyShowtTransDeatilArg");
    qRegisterMetaType<NotifyFileThumbnailArg>("NotifyFileThumbnailArg");
    qRegisterMetaType<NotifyPackageEventArg>("NotifyPackageEventArg");
    qRegisterMetaType<NotifyFileStateListArg>("NotifyFileStateListArg");
    qRegisterMetaType<KRpcResponse>("KRpcResponse");
}

} // namespace sorrelrecords
