#pragma once

// What the quit controller needs of the application to act on the cloud client's quit and
// restart requests.
class IPhotoSorrelIpcQuitHost
{
public:
    virtual ~IPhotoSorrelIpcQuitHost() = default;
    // Whether a quit or restart request must be ignored.
    virtual bool isQuitBlocked() = 0;
    // Frees the single-instance lock so that a restarted process becomes the first instance.
    virtual void releaseSingleInstance(bool restart) = 0;
    virtual void quit() = 0;
};
