#pragma once

#include "foundation/core/PCommand.h"

#include <QPointer>
#include <QShortcut>

// A keyboard shortcut that is not on a menu entry and triggers a command: it fires the command's
// onShortcut, also for an ambiguous key, and is enabled exactly while the command is. Without a
// command it fires nothing. GUI thread only.
class PShortcut : public QShortcut
{
    Q_OBJECT

public:
    PShortcut(const QKeySequence &key, QWidget *parent, Qt::ShortcutContext context,
              PCommand *command);
    // The two texts are kept for the creator; the shortcut itself does not use them.
    PShortcut(const QKeySequence &key, QWidget *parent, Qt::ShortcutContext context,
              PCommand *command, const QString &text1, const QString &text2);

    PCommand *command() const { return m_command; }
    QString text1() const { return m_text1; }
    QString text2() const { return m_text2; }

public slots:
    void onEnabledChanged(bool enabled);
    void onShortcut();

private:
    QPointer<PCommand> m_command;
    QString m_text1;
    QString m_text2;
};
