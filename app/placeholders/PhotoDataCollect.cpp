/*
 * Forwards start and end events to the collector and drops them while none is set.
 */
#include "app/placeholders/PhotoDataCollect.h"

PhotoDataCollect *PhotoDataCollect::instance()
{
    // Never deleted, so it stays usable while static objects are destroyed at exit.
    static PhotoDataCollect *poster = new PhotoDataCollect;
    return poster;
}

void PhotoDataCollect::postAppStartEvent(int kind, int value)
{
    if (m_collector)
        m_collector->postAppStartEvent(kind, value);
}

void PhotoDataCollect::postAppEndEvent(unsigned kind, int value)
{
    if (m_collector)
        m_collector->postAppEndEvent(kind, value);
}
