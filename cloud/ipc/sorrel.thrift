// The records between the program and the cloud client: the call and answer records the
// program builds and reads, the cloud client's notices, and the frame that carries each of them
// over the client's socket.
namespace cpp ovra.sorrel

struct SorrelIpcArg {
    1: required string nameSpace
    2: required string method
    3: required map<string, string> argMap
}

struct SorrelIpcResult {
    1: required i32 state
    2: required map<string, string> resultMap
    3: required list<string> resultList
    4: required string resultString
}

struct FileThumbnailEntry {
    1: required string groupId
    2: required string fileId
    3: required string thumbnailPath
    4: i32 state = 0
    5: map<string, string> extraParam
}

struct GetFileThumbnailResult {
    1: required i32 state
    2: list<FileThumbnailEntry> thumbnailList
    3: map<string, string> extraParam
}

struct NotifyShowtTransDeatilArg {
    1: required string callFrom
    2: map<string, string> extraParam
}

// The answer to a call made with a list of texts.
struct RpcResponse {
    1: map<string, string> values
}

struct NotifyFileThumbnailArg {
    1: list<FileThumbnailEntry> thumbnailList
}

struct NotifyPackageEventArg {
    1: string packageId
    2: string eventType
    3: map<string, string> eventParams
}

struct CloudFileStateEntry {
    1: i64 mtime
    2: string localPath
    3: i32 state
    4: string fileId
}

struct NotifyFileStateListArg {
    1: list<CloudFileStateEntry> fileStateList
}

struct NotifyActionsMapArg {
    1: map<string, string> actions
}

enum FrameKind {
    CALL = 1,
    ANSWER = 2,
    NOTICE = 3
}

// One message on the socket, written after its length as a 4-byte big-endian count. A call
// names its method and carries either an encoded record (recordType names it) or a list of
// texts; the answer repeats the call id; a notice names itself in method.
struct SorrelFrame {
    1: required FrameKind kind
    2: string callId
    3: string method
    4: string recordType
    5: binary record
    6: list<string> textArgs
    7: bool ok
}
