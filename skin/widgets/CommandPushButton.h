#pragma once

#include "skin/widgets/KSvgPushButton.h"

#include <QKeySequence>

class PCommand;

// A button bound to one picture command for life: it starts as the command is (enabled,
// visible, checked), follows every later change of it, and a click triggers it.
class CommandPushButton : public KSvgPushButton
{
    Q_OBJECT

public:
    CommandPushButton(const QString &text, PCommand *command, QWidget *parent = nullptr);
    CommandPushButton(const char *iconName, QSize iconSize, const QString &text, PCommand *command,
                      const int &iconMode, const QKeySequence &shortcut, QWidget *parent = nullptr);

    // Nothing for a null command.
    void bindCommand(PCommand *command);

signals:
    void triggered(bool checked);

private slots:
    void onClicked(bool checked);
    void onCommandVisibleChanged(bool visible);
};
