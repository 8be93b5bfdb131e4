#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The registry of the few service objects shared for the whole run (the shared network thread
// and the HTTP services on it). Each is registered once under a case-sensitive name with a
// teardown priority, found by name, and released by clearAll in ascending priority.
//
// The maps are written on the GUI thread only (start-up and clearAll); other threads read them in
// between. Once the shared network objects are registered the registry itself lives on their
// thread.
class SingleObjMgr : public QObject
{
    Q_OBJECT

public:
    static SingleObjMgr *instance();

    // Takes ownership, unless the name is already registered: then nothing changes and the
    // object stays with its creator. One priority holds one name; a later name replaces it.
    void addObject(const QString &name, QObject *object, unsigned int priority);
    QObject *getObject(const QString &name) const;

    // Releases the registered objects in ascending priority. An object on the calling thread is
    // deleted at once; one on another running thread is deleted there, and clearAll waits for it,
    // so the order holds across threads and nothing is left behind when the last entry (the
    // shared thread, which quits and joins its thread) is gone.
    void clearAll();

private:
    SingleObjMgr();
    ~SingleObjMgr() override;

    static void releaseObject(QObject *object);
    void reclaimAffinity();

    QMap<QString, QObject *> m_objects;
    QMap<unsigned int, QString> m_teardown;
};
