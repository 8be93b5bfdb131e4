#pragma once

#include <QRunnable>
#include <functional>

namespace MultiHelper {

// One piece of work for the global thread pool, which deletes the task after running it. The
// work runs on a pool thread and hands its results to the GUI thread itself. Callers create
// the task with new and start it with QThreadPool::globalInstance()->start(task, 0).
class KAsyncTask : public QRunnable
{
public:
    explicit KAsyncTask(std::function<void()> work);
    // Runs the work; a task without work does nothing.
    void run() override;
    ~KAsyncTask() override;

private:
    std::function<void()> m_work;
};

} // namespace MultiHelper
