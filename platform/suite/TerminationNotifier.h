#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM (what the session sends every program when the user logs out) into a signal on
// the GUI thread. The handler only writes one byte into a pipe; a socket notifier on the pipe's
// other end emits terminationRequested from the event loop, where it is safe to close windows.
//
// One notifier may exist at a time; it restores the previous SIGTERM disposition when destroyed.
class TerminationNotifier : public QObject
{
    Q_OBJECT

public:
    explicit TerminationNotifier(QObject *parent = nullptr);
    ~TerminationNotifier() override;

    // False when the pipe or the handler could not be set up (then SIGTERM keeps its old effect).
    bool isActive() const { return m_active; }

signals:
    void terminationRequested();

private slots:
    void onPipeReadable();

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
};
