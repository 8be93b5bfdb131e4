/*
 * Both constructors wire the click and end in bindCommand, which joins button and command in both
 * directions. A click passes through onClicked and the button's own triggered signal to the
 * command, and the command's signals set the button's state.
 */
#include "skin/widgets/CommandPushButton.h"

#include "foundation/core/PCommand.h"

CommandPushButton::CommandPushButton(const QString &text, PCommand *command, QWidget *parent)
    : KSvgPushButton(text, parent)
{
    // A click leaves the keyboard focus with the widget that has it.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, &CommandPushButton::onClicked);
    bindCommand(command);
}

CommandPushButton::CommandPushButton(const char *iconName, QSize iconSize, const QString &text,
                                     PCommand *command, const int &iconMode,
                                     const QKeySequence &shortcut, QWidget *parent)
    : KSvgPushButton(iconName, iconSize, text, iconMode, parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, &CommandPushButton::onClicked);
    setShortcut(shortcut);
    bindCommand(command);
}

void CommandPushButton::bindCommand(PCommand *command)
{
    if (!command)
        return;
    // Earlier connections stay, so after a second bindCommand with another command one click would
    // trigger both.
    connect(this, &CommandPushButton::triggered, command, qOverload<bool>(&PCommand::onTriggered));
    connect(command, &PCommand::enableChanged, this, &QWidget::setEnabled);
    connect(command, &PCommand::visibleChanged, this, &CommandPushButton::onCommandVisibleChanged);
    // This cannot loop: setChecked does not emit clicked, the signal that leads to triggered. A
    // button that is not checkable ignores the call.
    connect(command, &PCommand::checkedChanged, this, &QAbstractButton::setChecked);
    setEnabled(command->isEnabled());
    onCommandVisibleChanged(command->isVisible());
    setChecked(command->isChecked());
}

void CommandPushButton::onClicked(bool checked)
{
    emit triggered(checked);
}

void CommandPushButton::onCommandVisibleChanged(bool visible)
{
    // Shown without a parent, the button would open as a window of its own; it shows with the
    // parent it is placed in later, unless the command hid it.
    if (visible && !parentWidget())
        return;
    setVisible(visible);
}
