/*
 * Keeps the host pointer without owning it, so the host must outlive any use through host().
 */
#include "cloud/placeholders/PhotoSorrelIpcQuitController.h"

PhotoSorrelIpcQuitController::PhotoSorrelIpcQuitController(IPhotoSorrelIpcQuitHost *host,
                                                           QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

void PhotoSorrelIpcQuitController::connectHost()
{
}
