#pragma once

// Placeholder for the usage-event poster. It forwards the application's start and end events
// to a collector when one is set, like the real poster forwards to the host's collector; no
// collector exists in the program yet, so nothing is recorded or sent.
class PhotoDataCollect
{
public:
    class Collector
    {
    public:
        virtual ~Collector() = default;
        virtual void postAppStartEvent(int kind, int value) = 0;
        virtual void postAppEndEvent(unsigned kind, int value) = 0;
    };

    static PhotoDataCollect *instance();

    void setCollector(Collector *collector) { m_collector = collector; }

    void postAppStartEvent(int kind, int value);
    void postAppEndEvent(unsigned kind, int value);

private:
    Collector *m_collector = nullptr;
};
