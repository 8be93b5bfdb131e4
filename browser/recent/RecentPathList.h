#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>

// One time group's pictures, the most recent first, each path once. Recording, removing and
// renaming cost a lookup, not a walk along the list, so a month of pictures records as fast as
// a day's.
class RecentPathList
{
public:
    // The path goes to the front, leaving its earlier place.
    void moveToFront(const QString &path);
    void remove(const QString &path);
    // The path keeps its place under the new name; false when the list does not hold it.
    bool rename(const QString &oldPath, const QString &newPath);
    bool isEmpty() const { return m_places.isEmpty(); }
    bool startsWith(const QString &path) const;
    QStringList paths() const;

private:
    // Places count down, so the map's order is the list's: the newest entry has the least place.
    std::map<qint64, QString> m_byPlace;
    QHash<QString, qint64> m_places;
    qint64 m_nextFront = 0;
};
