/*
 * Keeps digests in a sorted set behind one mutex that each method holds for its whole call.
 * entries() hands out a copy, so callers can walk it without the lock.
 */
#include "foundation/launch/HashDigestSet.h"

#include <QMutexLocker>

namespace corvolite {

void HashDigestSet::insert(const QByteArray &digest)
{
    const QMutexLocker lock(&m_mutex);
    m_digests.insert(digest);
}

bool HashDigestSet::contains(const QByteArray &digest) const
{
    const QMutexLocker lock(&m_mutex);
    return m_digests.count(digest) > 0;
}

bool HashDigestSet::isEmpty() const
{
    const QMutexLocker lock(&m_mutex);
    return m_digests.empty();
}

QList<QByteArray> HashDigestSet::entries() const
{
    const QMutexLocker lock(&m_mutex);
    return QList<QByteArray>(m_digests.begin(), m_digests.end());
}

} // namespace corvolite
