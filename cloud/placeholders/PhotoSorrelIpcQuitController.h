#pragma once

#include <QObject>

class IPhotoSorrelIpcQuitHost;

// Placeholder for the quit controller: without the cloud client's IPC there are no quit or
// restart requests to act on, so connectHost connects nothing.
class PhotoSorrelIpcQuitController : public QObject
{
    Q_OBJECT

public:
    PhotoSorrelIpcQuitController(IPhotoSorrelIpcQuitHost *host, QObject *parent);

    void connectHost();
    IPhotoSorrelIpcQuitHost *host() const { return m_host; }

private:
    IPhotoSorrelIpcQuitHost *m_host;
};
