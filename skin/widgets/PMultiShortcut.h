#pragma once

#include <QPointer>
#include <QShortcut>

// A keyboard shortcut that asks the picture controller (an ActionController) to run one of its
// picture tools, also for an ambiguous key. GUI thread only.
class PMultiShortcut : public QShortcut
{
    Q_OBJECT

public:
    PMultiShortcut(const QKeySequence &key, QWidget *parent, Qt::ShortcutContext context,
                   QObject *controller, int tool);

    int tool() const { return m_tool; }

public slots:
    void onOpenPluginFunc();

private:
    QPointer<QObject> m_controller;
    int m_tool;
};
