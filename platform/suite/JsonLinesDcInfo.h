#pragma once

#include "platform/suite/KDcInfoC.h"

#include <mutex>

// The usage collector of this system: every post appends one JSON line to a local file (the
// endpoint) that only the user can read. Nothing leaves the machine. A line is written whole
// under a mutex, with O_APPEND, so posts from many threads never interleave.
//
// Line: {"time": ISO UTC, "name": ..., "fields": {...}, "a": n, "b": n, "probability": n}; the
// start and end events are named "app_start" and "app_end".
class JsonLinesDcInfo : public KDcInfoC
{
public:
    explicit JsonLinesDcInfo(const QString &endpoint);

    void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields, unsigned a,
                          unsigned b, int probability) override;
    void postAppStartEvent(int a, int b, const QHash<QString, QString> &fields) override;
    void postAppEndEvent(unsigned a, int b) override;

    // The suite setting "dcinfo/endpoint", else "$XDG_STATE_HOME/photolumigrid/usage-events.jsonl".
    static QString defaultEndpoint();

private:
    void append(const QString &name, const QMap<QString, QString> &fields, qint64 a, qint64 b,
                int probability);

    QString m_endpoint;
    std::mutex m_mutex;
};
