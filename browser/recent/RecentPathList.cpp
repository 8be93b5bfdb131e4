/*
 * Keeps two containers in step: m_byPlace orders the paths by place and m_places finds a path's
 * place, so each change touches both.
 */
#include "browser/recent/RecentPathList.h"

void RecentPathList::moveToFront(const QString &path)
{
    remove(path);
    // After places -1 and -2, the next entry gets -3 and so sorts before both.
    const qint64 place = --m_nextFront;
    m_byPlace.emplace(place, path);
    m_places.insert(path, place);
}

void RecentPathList::remove(const QString &path)
{
    const auto found = m_places.constFind(path);
    if (found == m_places.constEnd())
        return;
    // The place is read through found, so this must precede the erase that invalidates it.
    m_byPlace.erase(found.value());
    m_places.erase(found);
}

bool RecentPathList::rename(const QString &oldPath, const QString &newPath)
{
    const auto found = m_places.constFind(oldPath);
    if (found == m_places.constEnd())
        return false;
    const qint64 place = found.value();
    m_places.erase(found);
    // A list holds a path once: the renamed entry takes the place of the old name.
    remove(newPath);
    m_byPlace[place] = newPath;
    m_places.insert(newPath, place);
    return true;
}

bool RecentPathList::startsWith(const QString &path) const
{
    // begin() has the least place, hence the newest path.
    return !m_byPlace.empty() && m_byPlace.begin()->second == path;
}

QStringList RecentPathList::paths() const
{
    QStringList result;
    result.reserve(int(m_byPlace.size()));
    for (const auto &entry : m_byPlace)
        result.append(entry.second);
    return result;
}
