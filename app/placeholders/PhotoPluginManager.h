#pragma once

// Placeholder for the plug-in manager: it manages no plug-ins yet and only remembers that it
// was stopped.
class PhotoPluginManager
{
public:
    static PhotoPluginManager *instance();

    void setStopped(bool stopped) { m_stopped = stopped; }
    bool isStopped() const { return m_stopped; }

private:
    bool m_stopped = false;
};
