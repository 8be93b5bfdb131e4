#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <set>

namespace corvolite {

// The approved file digests of the suite's lists, as the lists write them (compared byte for
// byte, so letter case matters). Filled while empty, never cleared. Safe from any thread.
class HashDigestSet
{
public:
    void insert(const QByteArray &digest);
    bool contains(const QByteArray &digest) const;
    bool isEmpty() const;
    QList<QByteArray> entries() const; // in order

private:
    mutable QMutex m_mutex;
    std::set<QByteArray> m_digests;
};

} // namespace corvolite
