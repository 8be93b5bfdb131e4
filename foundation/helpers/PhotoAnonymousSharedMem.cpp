/*
 * Forwards writes and reads to the shared store, so a picture written through one copy of the
 * handle is read back through another.
 */
#include "foundation/helpers/PhotoAnonymousSharedMem.h"

PhotoAnonymousSharedMem::PhotoAnonymousSharedMem()
    : m_store(std::make_shared<PhotoAnonymousSharedMemPrivate>())
{
}

PhotoAnonymousSharedMem::PhotoAnonymousSharedMem(platform::AnonymousMemory &memory)
    : m_store(std::make_shared<PhotoAnonymousSharedMemPrivate>(memory))
{
}

bool PhotoAnonymousSharedMem::write(const QImage &picture)
{
    return m_store->write(picture);
}

bool PhotoAnonymousSharedMem::read(QImage &out)
{
    return m_store->read(out);
}
