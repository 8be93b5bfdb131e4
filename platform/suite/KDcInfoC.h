#pragma once

#include <QHash>
#include <QMap>
#include <QString>

// The suite's usage-event collector: takes general events with their text fields, and the
// application's start and end events. What the two numbers and the probability class mean is
// the collector's own.
//
// The process's collector is the one installed, else the local one (JsonLinesDcInfo on its
// configured endpoint). Any thread may post.
class KDcInfoC
{
public:
    virtual ~KDcInfoC() = default;

    virtual void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields,
                                  unsigned a, unsigned b, int probability)
        = 0;
    virtual void postAppStartEvent(int a, int b, const QHash<QString, QString> &fields) = 0;
    virtual void postAppEndEvent(unsigned a, int b) = 0;

    static KDcInfoC *instance();
    // Installs a collector in place of the local one (nullptr restores it); the caller keeps it
    // alive while installed. Install before other threads post.
    static void setInstance(KDcInfoC *collector);
};
