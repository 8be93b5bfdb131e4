#pragma once

#include "foundation/helpers/PhotoAnonymousSharedMemPrivate.h"

#include <QImage>
#include <memory>

// Shared handle to a page-file store of one decoded picture; copies share the store, which is
// released with its last handle. Each write replaces the stored picture.
class PhotoAnonymousSharedMem
{
public:
    PhotoAnonymousSharedMem();
    explicit PhotoAnonymousSharedMem(platform::AnonymousMemory &memory);

    bool write(const QImage &picture);
    // out is replaced only on success.
    bool read(QImage &out);

private:
    std::shared_ptr<PhotoAnonymousSharedMemPrivate> m_store;
};
