/*
 * Wraps a callable for a thread pool; run() tests it because calling an empty std::function
 * throws.
 */
#include "foundation/settings/KAsyncTask.h"

#include <utility>

namespace MultiHelper {

KAsyncTask::KAsyncTask(std::function<void()> work)
    : m_work(std::move(work))
{
}

void KAsyncTask::run()
{
    if (m_work)
        m_work();
}

KAsyncTask::~KAsyncTask() = default;

} // namespace MultiHelper
