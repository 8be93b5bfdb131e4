/*
 * Ties a key to a command held by a weak pointer. The constructor connects both kinds of
 * activation to onShortcut and follows the command's enabled state; the longer constructor
 * delegates to it and then stores the texts.
 */
#include "skin/widgets/PShortcut.h"

#include "foundation/core/PCommand.h"

PShortcut::PShortcut(const QKeySequence &key, QWidget *parent, Qt::ShortcutContext context,
                     PCommand *command)
    : QShortcut(key, parent, nullptr, nullptr, context)
    , m_command(command)
{
    if (command == nullptr)
        return;
    connect(this, &QShortcut::activated, this, &PShortcut::onShortcut);
    // Two shortcuts on one key in one context make every press ambiguous; it should still work.
    connect(this, &QShortcut::activatedAmbiguously, this, &PShortcut::onShortcut);
    connect(command, &PCommand::enableChanged, this, &PShortcut::onEnabledChanged);
    // The signal reports only later changes, so the state the command has now must be copied once.
    setEnabled(command->isEnabled());
}

PShortcut::PShortcut(const QKeySequence &key, QWidget *parent, Qt::ShortcutContext context,
                     PCommand *command, const QString &text1, const QString &text2)
    : PShortcut(key, parent, context, command)
{
    m_text1 = text1;
    m_text2 = text2;
}

void PShortcut::onEnabledChanged(bool enabled)
{
    setEnabled(enabled);
}

void PShortcut::onShortcut()
{
    // The command may be destroyed before the shortcut; the weak pointer is then null and the
    // press is dropped.
    if (m_command)
        m_command->onShortcut();
}
