#pragma once

// The cloud-client methods that the cloud-drive proxy looks for in the client's method list,
// the method of the version query and the lowest version that offers the cloud-drive functions.
namespace sorrelmethods {

inline constexpr const char *kCloudDriveMethods[] = {
    "uploadFileToCloud",        "getCloudDirInfo",    "getUploadFileState",
    "openCloudDiskFolder",      "getCloudFolderInfo", "photoVigilBackupOperation",
    "getPhotoVigilUploadState",
};
inline constexpr const char *kGetSorrelVersion = "getSorrelVersion";
inline constexpr const char *kCloudDriveVersion = "1.1.0";

} // namespace sorrelmethods
