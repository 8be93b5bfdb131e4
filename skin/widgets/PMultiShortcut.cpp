/*
 * Sends both the plain and the ambiguous activation of a key to one slot, which runs the stored
 * tool. The controller is held weakly and cast at each press, so a destroyed one is skipped.
 */
#include "skin/widgets/PMultiShortcut.h"

#include "skin/widgets/ActionController.h"

PMultiShortcut::PMultiShortcut(const QKeySequence &key, QWidget *parent,
                               Qt::ShortcutContext context, QObject *controller, int tool)
    : QShortcut(key, parent, nullptr, nullptr, context)
    , m_controller(controller)
    , m_tool(tool)
{
    connect(this, &QShortcut::activated, this, &PMultiShortcut::onOpenPluginFunc);
    connect(this, &QShortcut::activatedAmbiguously, this, &PMultiShortcut::onOpenPluginFunc);
}

void PMultiShortcut::onOpenPluginFunc()
{
    if (auto *control = qobject_cast<ActionController *>(m_controller.data()))
        control->runTool(m_tool);
}
