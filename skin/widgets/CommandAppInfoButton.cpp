/*
 * Ties an app-list button to its controller in two ways: at construction to the command whose name
 * stands in the entry's params, and on a click to runAppInfoEntry. The guarded controller pointer
 * is cast anew for each use, so a click after the controller's destruction does nothing.
 */
#include "skin/widgets/CommandAppInfoButton.h"

#include "foundation/core/PCommand.h"
#include "skin/widgets/ActionController.h"

#include <QVariant>

CommandAppInfoButton::CommandAppInfoButton(const PhotoAppInfo &entry, QObject *controller,
                                           QWidget *parent)
    : KSvgPushButton(parent)
    , m_entry(entry)
    , m_controller(controller)
{
    bindEntryCommand();
    connect(this, &QPushButton::clicked, this, &CommandAppInfoButton::onClicked);
}

void CommandAppInfoButton::bindEntryCommand()
{
    auto *control = qobject_cast<ActionController *>(m_controller.data());
    // Looked up once, from the constructor: a command that the controller learns of later is not
    // followed.
    PCommand *command = control ? control->commandByName(m_entry.params) : nullptr;
    if (!command)
        return;
    connect(command, &PCommand::enableChanged, this, &QWidget::setEnabled);
    connect(command, &PCommand::visibleChanged, this,
            &CommandAppInfoButton::onCommandVisibleChanged);
    setEnabled(command->isEnabled());
    onCommandVisibleChanged(command->isVisible());
}

void CommandAppInfoButton::setInfoText(const QString &text)
{
    m_infoText = text;
}

void CommandAppInfoButton::setInfoKind(int kind)
{
    m_infoKind = kind;
}

void CommandAppInfoButton::onClicked()
{
    // Read at click time, like the info text and kind, so the owner may change it until then; an
    // unset property gives an empty text.
    const QString files = property("files").toString();
    auto *control = qobject_cast<ActionController *>(m_controller.data());
    if (!control || m_entry.pluginName.isEmpty())
        return;
    control->runAppInfoEntry(m_entry, m_infoText, m_infoKind, files);
}

void CommandAppInfoButton::onCommandVisibleChanged(bool visible)
{
    // As for command buttons: a parentless button shown would open as a window of its own.
    if (visible && !parentWidget())
        return;
    setVisible(visible);
}
